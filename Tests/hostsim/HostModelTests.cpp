/*
 * Tests the simulated host's model loading: expanding a 22-character IFC GlobalId into 16 GUID
 * bytes, reading the element order and containment chain from an IFC file, and applying an
 * optional JSON description that overrides translators, view map, data folder and host failures.
 * Hex turns the bytes into the dashed lowercase form the expected strings use, so containment can
 * be compared with the IFC library's own formatted GUID. Loading errors are expected as
 * std::runtime_error.
 */
#include "model/HostModel.hpp"
#include "model/IfcGuid.hpp"
#include "support/TempFolder.hpp"

#include <ifcparse/IfcGlobalId.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// GRIDMARK_FIXTURES_DIR comes from the build as a string literal. The IFC file is shared by the
// HostModel tests.
const std::string SmallHouse = std::string(GRIDMARK_FIXTURES_DIR) + "/hostsim/small-house.ifc";

// Prints the bytes as two lowercase hex digits each, with a dash before bytes 4, 6, 8 and 10,
// which gives 8-4-4-4-12 groups for 16 bytes. The 3-byte buffer holds two digits and the
// terminator.
std::string Hex(const HostSim::GuidBytes& bytes)
{
    std::string text;
    char buffer[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
        text += buffer;
    }
    return text;
}

}  // namespace

// Each case is checked on its own. A failed expansion stops only that loop pass's assertions and
// names the GlobalId in the message.
TEST(IfcGuid, ExpandsToTheGuidItEncodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1Oq3bH7Nz0XvK6m9cTeD01", "58d03951-1d7f-4087-9506-c0999da0d001"},
        {"0000000000000000000000", "00000000-0000-0000-0000-000000000000"},
        {"3$$$$$$$$$$$$$$$$$$$$$", "ffffffff-ffff-ffff-ffff-ffffffffffff"},
        {"2O_RrAJHv7wRGKYHn1Lw6A", "98f9bd4a-4d1e-47e9-b414-891c4157a18a"},
    };
    for (const auto& [globalId, guid] : cases) {
        HostSim::GuidBytes bytes{};
        ASSERT_TRUE(HostSim::ExpandIfcGuid(globalId, bytes)) << globalId;
        EXPECT_EQ(Hex(bytes), guid) << globalId;
    }
}

TEST(IfcGuid, RefusesMalformedGlobalIds)
{
    HostSim::GuidBytes bytes{};
    // Too short, too long (the library would read the first 22), a first character beyond the 128 bits
    // (the library would wrap), a letter outside the alphabet, and one at the end.
    for (const char* bad : {"", "2O_RrAJHv7wRGKYHn1Lw6", "2O_RrAJHv7wRGKYHn1Lw6AB", "4O_RrAJHv7wRGKYHn1Lw6A",
                            "zO_RrAJHv7wRGKYHn1Lw6A", "2O_RrAJHv7wRGKYHn1Lw6-", "2O_RrAJHv7wR KYHn1Lw6A"}) {
        // Only the return value is checked; what bytes holds after a refusal is not.
        EXPECT_FALSE(HostSim::ExpandIfcGuid(bad, bytes)) << bad;
    }
}

TEST(HostModel, ElementsInFileOrderAndContainmentUpToTheProject)
{
    const HostSim::HostModel model = HostSim::LoadHostModel(SmallHouse);
    // GlobalIds are expected in the order the file lists its elements.
    EXPECT_EQ(model.globalIds,
              (std::vector<std::string>{"1xS3BCk291UvhgP2dvNsgp", "0yf_M5JZv9QQXly4dq_zvI", "1oZ0wPs_PE8ANCPg3bIs4j",
                                        "0SPnCPWFL2ZQi3HqF3b4Pq", "3vB2YO$MX4xv5uCqZZG05x", "1hMBmVZXn5ZPZXt7KChPsG",
                                        "2Ff5lPv3HBCfT8NL7iKnE_"}));
    // Expands the GlobalId, finds the first containment link whose element equals it and returns
    // that link's container as Hex, or an empty string when the element has no container.
    auto containerOf = [&](const char* globalId) {
        HostSim::GuidBytes element{};
        HostSim::ExpandIfcGuid(globalId, element);
        const auto it = std::find_if(model.containment.begin(), model.containment.end(),
                                     [&](const auto& link) { return link.first == element; });
        return it == model.containment.end() ? std::string() : Hex(it->second);
    };
    EXPECT_EQ(containerOf("3vB2YO$MX4xv5uCqZZG05x"), IfcParse::IfcGlobalId("1oZ0wPs_PE8ANCPg3bIs4j").formatted());
    EXPECT_EQ(containerOf("1oZ0wPs_PE8ANCPg3bIs4j"), IfcParse::IfcGlobalId("0yf_M5JZv9QQXly4dq_zvI").formatted());
    EXPECT_EQ(containerOf("1xS3BCk291UvhgP2dvNsgp"), IfcParse::IfcGlobalId("2O_RrAJHv7wRGKYHn1Lw6A").formatted());
    // The chain ends here: this container is itself contained in nothing.
    EXPECT_EQ(containerOf("2O_RrAJHv7wRGKYHn1Lw6A"), "");

    // Without a description, the model offers two translators, and the first one's name contains
    // "IFC+SG".
    ASSERT_EQ(model.translators.size(), 2u);
    EXPECT_NE(model.translators[0].name.find("IFC+SG"), std::string::npos);
    ASSERT_EQ(model.viewMapRoot.children.size(), 1u);
    const auto& top = model.viewMapRoot.children[0];
    EXPECT_EQ(top.name, "small-house");
    ASSERT_FALSE(top.children.empty());
    ASSERT_EQ(top.children[0].children.size(), 2u);
    EXPECT_EQ(top.children[0].children[0].name, "Ground Floor");
}

// A description's relative paths are resolved against its own folder. A translator without "ifc"
// keeps the IFC file passed to LoadHostModel. A numeric failure becomes a code, while "empty" sets
// emptySlot.
TEST(HostModel, DescriptionOverridesTranslatorsViewMapAndFailures)
{
    GridmarkTest::TempFolder temp;
    GridmarkTest::WriteTextFile(temp / "model.json", R"({
      "translators": [{"name": "General IFC2X3", "ifc": "old.ifc"}, {"name": "My IFC+SG"}],
      "viewMap": [{"name": "Views", "type": 24, "children": [{"name": "Level 1", "id": "A1", "type": 2}]}],
      "dataFolder": "data",
      "failures": {"SAVE": -2130312313, "GNSE": "empty"}
    })");
    const HostSim::HostModel model = HostSim::LoadHostModel(SmallHouse, (temp / "model.json").string());
    ASSERT_EQ(model.translators.size(), 2u);
    EXPECT_EQ(model.translators[0].ifcFile, (temp / "old.ifc").string());
    EXPECT_EQ(model.translators[1].ifcFile, SmallHouse);
    EXPECT_EQ(model.viewMapRoot.children.at(0).children.at(0).id, "A1");
    EXPECT_EQ(model.dataFolder, (temp / "data").string());
    EXPECT_EQ(model.failures.at("SAVE").code, -2130312313);
    EXPECT_TRUE(model.failures.at("GNSE").emptySlot);
}

// A missing IFC file and a description that is not JSON both throw std::runtime_error. The second
// error must mention "not valid JSON", and FAIL() records a failure when nothing is thrown.
TEST(HostModel, UnreadableInputsGiveClearErrors)
{
    GridmarkTest::TempFolder temp;
    EXPECT_THROW(HostSim::LoadHostModel((temp / "missing.ifc").string()), std::runtime_error);
    GridmarkTest::WriteTextFile(temp / "bad.json", "{ not json");
    try {
        HostSim::LoadHostModel(SmallHouse, (temp / "bad.json").string());
        FAIL() << "no error for a broken description";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos);
    }
}
