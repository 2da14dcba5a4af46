// The host simulator's model host as the add-on meets it through the host function table: the model's
// elements, containment, translators, export, data folder, view map and injected failures.
#include "ModelHostSession.hpp"

#include "host/HostOperations.hpp"

#include "BM/MemoryHandle.hpp"
#include "FW/Location.hpp"

#include <ifcparse/IfcGlobalId.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

using GridmarkTest::CheckedHouse;
using GridmarkTest::GuidTextOf;
using GridmarkTest::ModelHostSession;
using GridmarkTest::ReadTextFile;

// Upper-cases byte by byte, passing each byte through unsigned char so std::toupper never receives
// a negative value.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The text form of a guid, the same form GuidTextOf produces, so the two can be compared directly.
std::string Text(const API_Guid& guid) { return APIGuidToGuid(guid).ToString(); }

// Owns the translator identifiers the host hands out and frees each one's innerReference handle
// when destroyed, so a failing ASSERT still releases them.
struct Translators {
    BV::Array<API_IFCTranslatorIdentifier> items;
    ~Translators()
    {
        for (auto& translator : items) BMKillHandle(&translator.innerReference);
    }
};

// Converts the navigator record's name to a std::string for comparison.
std::string NameOf(const API_NavigatorItem& item) { return BV::UniString(item.uName).ToCStr(); }

}  // namespace

// The seven products are listed in their order in the fixture file. Each GUID must equal the
// upper-cased formatted expansion of its IfcGlobalId, and ElementOfGlobalId must give the same
// GUID.
TEST(ModelHost, ListsTheProductsInFileOrderByTheirExpandedGlobalIds)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    BV::Array<API_Guid> elements;
    // A default element type, 0 and nullptr are passed for the filter arguments; the list comes
    // back in `elements`.
    ASSERT_EQ(Gridmark::HostGetElementList(API_ElemType{}, elements, 0, nullptr), NoError);

    const std::vector<std::string> expected{"1Sit00000000000000000B", "2Bld00000000000000000C", "3Sty00000000000000000D",
                                            "1Wal00000000000000000A", "1Wal00000000000000000B", "1Wal00000000000000000C",
                                            "1Dor00000000000000000A"};
    ASSERT_EQ(elements.GetSize(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Text(elements[i]), Upper(IfcParse::IfcGlobalId(expected[i]).formatted())) << expected[i];
        const auto element = session.host.ElementOfGlobalId(expected[i]);
        ASSERT_TRUE(element.has_value()) << expected[i];
        EXPECT_EQ(*element, elements[i]);
    }
    // A GlobalId the model does not hold gives no element.
    EXPECT_FALSE(session.host.ElementOfGlobalId("0Prj00000000000000000X").has_value());
}

// `containment` maps an element's GUID text to its container's GUID text: wall and door to storey,
// storey to building, building to site and site to project. The project itself has no entry.
TEST(ModelHost, RelatesEveryElementToItsContainerByGuidText)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    Translators translators;
    ASSERT_EQ(Gridmark::HostGetIFCExportTranslators(translators.items), NoError);
    ASSERT_FALSE(translators.items.IsEmpty());
    TranslatorRelations relations;
    // The relations are read through the first translator the host hands out.
    ASSERT_EQ(Gridmark::HostGetTranslatorRelations(translators.items[0], relations), NoError);

    const std::vector<std::pair<std::string, std::string>> expected{
        {"1Wal00000000000000000A", "3Sty00000000000000000D"}, {"1Dor00000000000000000A", "3Sty00000000000000000D"},
        {"3Sty00000000000000000D", "2Bld00000000000000000C"}, {"2Bld00000000000000000C", "1Sit00000000000000000B"},
        {"1Sit00000000000000000B", "0Prj00000000000000000A"}};
    for (const auto& [element, container] : expected) {
        const BV::UniString* found = relations.containment.GetPtr(BV::UniString(GuidTextOf(element)));
        ASSERT_NE(found, nullptr) << element;
        EXPECT_EQ(found->ToCStr(), GuidTextOf(container)) << element;
    }
    EXPECT_EQ(relations.containment.GetPtr(BV::UniString(GuidTextOf("0Prj00000000000000000A"))), nullptr);
}

// A default identifier was never handed out, so the host answers UnknownTranslator and leaves
// `containment` empty.
TEST(ModelHost, AnswersNoRelationsForATranslatorItDidNotHandOut)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    TranslatorRelations relations;
    EXPECT_EQ(Gridmark::HostGetTranslatorRelations(API_IFCTranslatorIdentifier{}, relations), HostSim::ModelHost::UnknownTranslator);
    EXPECT_TRUE(relations.containment.IsEmpty());
}

// Index 0 holds the translator whose name contains "IFC+SG" and index 1 the general one; later
// tests rely on this order.
TEST(ModelHost, OffersAnIfcSgTranslatorAndAGeneralOneByDefault)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    Translators translators;
    ASSERT_EQ(Gridmark::HostGetIFCExportTranslators(translators.items), NoError);
    ASSERT_EQ(translators.items.GetSize(), 2u);
    EXPECT_TRUE(translators.items[0].name.Contains(BV::UniString("IFC+SG")));
    EXPECT_FALSE(translators.items[1].name.Contains(BV::UniString("IFC+SG")));
}

TEST(ModelHost, SaveWritesTheChosenTranslatorsFileToTheTarget)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    // Gives translator 1 a different output file, so the two exports can be told apart by their
    // content.
    session.host.SetTranslatorFile(1, GridmarkTest::OtherSchema);
    Translators translators;
    ASSERT_EQ(Gridmark::HostGetIFCExportTranslators(translators.items), NoError);

    // Translator 0 must write the model's own file and translator 1 the file set above, each to
    // its own target in the data folder.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        FW::Location target(BV::UniString((session.data / ("export" + std::to_string(i) + ".ifc")).string()));
        FileSaveRecord save;
        save.fileType = FileTypeIFC;
        save.targetLocation = &target;
        IFCSaveParameters parameters;
        parameters.translator = translators.items[i];
        EXPECT_EQ(Gridmark::HostExportModelToFile(save, parameters), NoError);
        EXPECT_EQ(ReadTextFile(target.ToNativePath()), ReadTextFile(i == 0 ? CheckedHouse : GridmarkTest::OtherSchema));
    }
    // The host records each export in order, together with the name of the translator used.
    ASSERT_EQ(session.host.Exports().size(), 2u);
    EXPECT_EQ(session.host.Exports()[1].translatorName, translators.items[1].name.ToCStr());
}

// Three calls fail in turn: one with no translator chosen, one with a target in a folder that does
// not exist, and one with no target at all. Each must return ExportFailed, and the missing folder
// must not be created.
TEST(ModelHost, SaveFailsCleanlyWhenItCannotWrite)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    Translators translators;
    ASSERT_EQ(Gridmark::HostGetIFCExportTranslators(translators.items), NoError);
    FW::Location missingFolder(BV::UniString((session.data / "no such folder" / "Gridmark.ifc").string()));

    FileSaveRecord save;
    save.targetLocation = &missingFolder;
    IFCSaveParameters parameters;
    EXPECT_EQ(Gridmark::HostExportModelToFile(save, parameters), HostSim::ModelHost::ExportFailed);  // no translator

    parameters.translator = translators.items[0];
    EXPECT_EQ(Gridmark::HostExportModelToFile(save, parameters), HostSim::ModelHost::ExportFailed);
    save.targetLocation = nullptr;
    EXPECT_EQ(Gridmark::HostExportModelToFile(save, parameters), HostSim::ModelHost::ExportFailed);
    EXPECT_FALSE(std::filesystem::exists(session.data / "no such folder"));
}

TEST(ModelHost, SpecialFolderFourIsTheDataFolder)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    FW::Location location;
    // Folder 4 resolves to the session's data folder; folder 5 fails and leaves the location
    // empty.
    EXPECT_EQ(Gridmark::HostGetSpecialFolder(4, location), NoError);
    EXPECT_EQ(location.ToDisplayText().ToCStr(), session.data.Path().string());
    FW::Location other;
    EXPECT_NE(Gridmark::HostGetSpecialFolder(5, other), NoError);
    EXPECT_TRUE(other.IsEmpty());
}

TEST(ModelHost, RecordsTheViewItWasSent)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    // The host keeps the command text exactly as it was sent, and the test reads it back.
    Gridmark::HostViewCommand("0A1B2C3D-0000-0000-0000-000000000001");
    EXPECT_EQ(session.host.ViewCommands(), std::vector<std::string>{"0A1B2C3D-0000-0000-0000-000000000001"});
}

// The tree for map 2 is checked level by level. Under the root from the navigator set there is one
// folder named after the model. That folder holds "Storeys" and a perspective, and "Storeys" holds
// the single storey, whose guid matches its GlobalId. Each child query passes the parent item
// exactly as the host returned it.
TEST(ModelHost, AnswersTheNavigatorQueriesFromTheViewMap)
{
    ModelHostSession session(HostSim::LoadHostModel(CheckedHouse));
    NavigatorSetRecord set{};
    set.mapId = 2;
    ASSERT_EQ(Gridmark::HostGetNavigatorSet(set), NoError);
    API_NavigatorItem root{};
    root.guid = set.rootGuid;

    BV::Array<API_NavigatorItem> top;
    ASSERT_EQ(Gridmark::HostGetNavigatorChildItems(root, top), NoError);
    ASSERT_EQ(top.GetSize(), 1u);
    EXPECT_EQ(NameOf(top[0]), "checked-house");
    EXPECT_EQ(top[0].itemType, API_FolderNavItem);
    EXPECT_EQ(top[0].mapId, 2);

    BV::Array<API_NavigatorItem> children;
    ASSERT_EQ(Gridmark::HostGetNavigatorChildItems(top[0], children), NoError);
    ASSERT_EQ(children.GetSize(), 2u);
    EXPECT_EQ(NameOf(children[0]), "Storeys");
    EXPECT_EQ(NameOf(children[1]), "Generic Perspective");
    EXPECT_EQ(children[1].itemType, API_ElevationNavItem);

    BV::Array<API_NavigatorItem> storeys;
    ASSERT_EQ(Gridmark::HostGetNavigatorChildItems(children[0], storeys), NoError);
    ASSERT_EQ(storeys.GetSize(), 1u);
    EXPECT_EQ(NameOf(storeys[0]), "Ground Floor");
    EXPECT_EQ(std::string(storeys[0].uiId), "0");
    EXPECT_EQ(storeys[0].itemType, API_StoryNavItem);
    EXPECT_EQ(Text(storeys[0].guid), GuidTextOf("3Sty00000000000000000D"));
}

TEST(ModelHost, NamesLongerThanTheRecordAreCutToItsSize)
{
    // A 600-character name and a 200-character uiId go in; the record keeps only the first 511 and
    // 127 characters.
    HostSim::ViewMapItem item{std::string(600, 'v'), std::string(200, '7'), {}, 6, {}};
    const API_NavigatorItem record = HostSim::MakeNavigatorItem(item, 2);
    EXPECT_EQ(NameOf(record), std::string(511, 'v'));
    EXPECT_EQ(std::string(record.uiId), std::string(127, '7'));
}

TEST(ModelHost, FailsTheOperationsItsDescriptionNames)
{
    HostSim::HostModel model = HostSim::LoadHostModel(CheckedHouse);
    // Failures are keyed by operation name. As the checks below show, false with a code makes the
    // call return that code (-7 here), and true makes "GSPF" fail as a missing host function.
    model.failures["GetElementList"] = HostSim::InjectedFailure{false, -7};
    model.failures["GSPF"] = HostSim::InjectedFailure{true, 0};
    ModelHostSession session(std::move(model));

    BV::Array<API_Guid> elements;
    EXPECT_EQ(Gridmark::HostGetElementList(API_ElemType{}, elements, 0, nullptr), -7);
    // Each failed call leaves its output empty.
    EXPECT_TRUE(elements.IsEmpty());
    FW::Location location;
    EXPECT_EQ(Gridmark::HostGetSpecialFolder(4, location), ErrorHostFunctionMissing);
    EXPECT_TRUE(location.IsEmpty());
}

TEST(ModelHost, RefusesAFailureOfAnUnknownOperation)
{
    HostSim::HostModel model = HostSim::LoadHostModel(CheckedHouse);
    model.failures["SAVEX"] = HostSim::InjectedFailure{false, 1};
    // A failure named for an operation the host does not know makes the constructor throw
    // std::invalid_argument instead of being ignored.
    EXPECT_THROW(HostSim::ModelHost host(std::move(model)), std::invalid_argument);
}
