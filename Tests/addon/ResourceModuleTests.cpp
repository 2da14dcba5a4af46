// The platform's resource modules: string lists read by list id and index, icons, module caches.
#include "BV/DebugOutput.hpp"
#include "KM/Icon.hpp"
#include "KM/MemoryResourceModule.hpp"
#include "KM/ModuleImageCache.hpp"
#include "KM/StringList.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture that routes debug output into debugText_ and registers three in-memory resources as a
// module keyed by the fixture's address; TearDown removes the module and restores the previous
// sink.
class StringLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The capture-less lambda appends each text to the string passed as context; the previous
        // sink and its context are kept so TearDown can restore them.
        previousSink_ = BV::SetDebugOutputSink(
            [](void* context, const char* text) { *static_cast<std::string*>(context) += text; }, &debugText_,
            &previousContext_);
        resources_[0] = Resource("STRS", 32510, "CORENET X\nGridmark Validator... ^E3 ^ES ^EE ^EI ^ED ^ET ^10002\n");
        // List 400 mixes CRLF and LF line ends, an empty item, UTF-8 bytes and a last item with no
        // line end.
        resources_[1] = Resource("STRS", 400, "first\r\n\r\n100% \xC3\xA9t\xC3\xA9\nlast without line end");
        // The "&96" variant ties this icon to resolution 96 only.
        resources_[2] = Resource("ICON", 10001, "P3\n2 1\n255\n255 0 0  0 0 255\n", "&96");
        // Keyed by this, so FindModuleImageCache(this) finds the same module until it is removed
        // or closed.
        module_ = KMInitModuleImageCache(this, resources_, 3);
    }
    void TearDown() override
    {
        KMRemoveModuleImageCache(module_);
        BV::SetDebugOutputSink(previousSink_, previousContext_);
    }
    // Length comes from strlen, so resource text cannot hold a NUL byte.
    static KM::EmbeddedResource Resource(const char* type, int id, const char* text, const char* variant = "")
    {
        return {type, id, reinterpret_cast<const unsigned char*>(text), std::strlen(text), variant};
    }

    KM::EmbeddedResource resources_[3];
    GSResModule module_ = InvalidResModule;
    std::string debugText_;
    BV::DebugOutputSink previousSink_ = nullptr;
    void* previousContext_ = nullptr;
};

// Indices count from 1; a found item replaces "previous" entirely, an empty line gives an empty
// item, and no diagnostic is written.
TEST_F(StringLists, ReadItemsByListAndIndexFromOne)
{
    struct Case {
        short list;
        short index;
        const char16_t* text;
    };
    const Case cases[] = {
        {32510, 1, u"CORENET X"},
        {32510, 2, u"Gridmark Validator... ^E3 ^ES ^EE ^EI ^ED ^ET ^10002"},
        {400, 1, u"first"},
        {400, 2, u""},
        {400, 3, u"100% \u00E9t\u00E9"},
        {400, 4, u"last without line end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.index));
        BV::UniString text("previous");
        // The last two arguments name the caller as file and line; they show up only in
        // diagnostics.
        EXPECT_TRUE(KMGetIndString_ParamAdapter(&text, 0, c.list, c.index, module_, "Tests", 1));
        EXPECT_EQ(text, BV::UniString(c.text));
    }
    EXPECT_EQ(debugText_, "");
}

// Index 0, an index past the end, an unknown list and an unknown module each answer false, empty
// the text and name the caller as "(file:line)".
TEST_F(StringLists, MissingItemsEmptyTheTextAndNameTheCallerInTheDiagnostic)
{
    struct Case {
        short list;
        short index;
        GSResModule module;
    };
    const Case cases[] = {{32510, 0, module_}, {32510, 3, module_}, {32000, 1, module_}, {32510, 1, 999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.index));
        debugText_.clear();
        BV::UniString text("previous");
        EXPECT_FALSE(KMGetIndString_ParamAdapter(&text, 0, c.list, c.index, c.module, "Src/AddOnMain", 1019));
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_NE(debugText_.find("(Src/AddOnMain:1019)"), std::string::npos) << debugText_;
    }
}

// Once closed, the module answers no lookups and is no longer found by its key.
TEST_F(StringLists, AClosedModuleAnswersNothing)
{
    KM::ResModuleClosed(module_);
    BV::UniString text;
    EXPECT_FALSE(KMGetIndString_ParamAdapter(&text, 0, 32510, 1, module_, "Tests", 2));
    EXPECT_EQ(KM::FindModuleImageCache(this), InvalidResModule);
}

// The 2 by 1 icon decodes to six RGB bytes, row by row; asking for resolution 192 or an unknown id
// fails.
TEST_F(StringLists, IconsAreFoundByIdAndResolution)
{
    EXPECT_EQ(KM::FindModuleImageCache(this), module_);
    KM::IconImage image;
    ASSERT_TRUE(KM::LoadIcon(module_, 10001, 96, image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
    EXPECT_FALSE(KM::LoadIcon(module_, 10001, 192, image));
    EXPECT_FALSE(KM::LoadIcon(module_, 10002, 96, image));
}

// Rejects empty text, the binary P6 form, a maximum of 65535, too few samples, a sample above 255
// and a zero width; comments and a header on one line are accepted.
TEST(IconImages, RejectWhatIsNotAnEightBitPlainPixmap)
{
    const char* texts[] = {"", "P6\n1 1\n255\n", "P3\n1 1\n65535\n1 2 3", "P3\n2 1\n255\n1 2 3", "P3\n1 1\n255\n1 2 256",
                           "P3\n0 1\n255\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        KM::IconImage image;
        EXPECT_FALSE(KM::DecodeIconImage(text, image));
    }
    KM::IconImage image;
    EXPECT_TRUE(KM::DecodeIconImage("P3 # comment\n1 1 255\n1 2 3\n", image));
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{1, 2, 3}));
}

// Icons of the registered application module are found; after registering null the same lookup
// fails.
TEST(ApplicationResources, AreTheHostsRegisteredModule)
{
    KM::MemoryResourceModule application;
    application.Add("ICON", 24006, "P3\n1 1\n255\n9 9 9\n", "&96");
    KM::SetApplicationResourceModule(&application);
    KM::IconImage image;
    EXPECT_TRUE(KM::LoadIcon(KMGetApplicationResModule(), 24006, 96, image));
    KM::SetApplicationResourceModule(nullptr);
    EXPECT_FALSE(KM::LoadIcon(KMGetApplicationResModule(), 24006, 96, image));
}

}  // namespace
