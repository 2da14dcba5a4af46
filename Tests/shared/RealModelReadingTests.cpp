// The exported models beside the checkout, written by real BIM tools, are read by the exchange-structure
// reader with the schema they declare, and IfcOpenShell then reads every instance of them in full: neither
// the reader nor the check of what the library could not read turns a sound export away. The one damaged
// export among them is refused with its first problem.
#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "IfcParseLog/IfcParseLog.hpp"

#include <ifcparse/IfcFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct RealModel {
    const char* file;
    const char* schema;
    const char* problem;  // null for a sound export
};

TEST(RealModels, AreReadWithTheirSchemaAndParsedInFull)
{
    const std::filesystem::path folder = std::filesystem::path(GRIDMARK_SHARED_DIR) / "data" / "ifc";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no real IFC models in " << folder;

    const RealModel models[] = {
        {"FZK-Haus.ifc", "IFC4", nullptr},
        {"SampleHouse4.ifc", "IFC4", nullptr},
        {"ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc", "IFC4", nullptr},
        {"IfcOpenHouse_IFC4.ifc", "IFC4", nullptr},
        {"duplex.ifc", "IFC2X3", nullptr},
        // Revit wrote a space with three attributes too few, and a window style refers to instances the
        // file lacks.
        {"example.ifc", "IFC2X3", "the instance #9989 in it has 8 attributes, but IFCSPACE has 11 (line 4827)"},
    };
    for (const RealModel& model : models) {
        SCOPED_TRACE(model.file);
        const std::string path = (folder / model.file).string();
        const ExchangeStructure::Reading reading = ExchangeStructure::ReadFile(path);
        EXPECT_EQ(reading.schema, model.schema);
        if (model.problem != nullptr) {
            EXPECT_EQ(ExchangeStructure::Describe(reading), model.problem);
            continue;
        }
        EXPECT_EQ(reading.outcome, ExchangeStructure::Reading::Outcome::Read) << ExchangeStructure::Describe(reading);

        std::string log;
        {
            const IfcParseLog::Capture capture;
            const IfcParse::IfcFile file(path);
            EXPECT_TRUE(file.good());
            log = capture.Text();
        }
        const IfcParseLog::UnreadableInstances unreadable = IfcParseLog::FindUnreadableInstances(log);
        EXPECT_EQ(unreadable.count, 0u) << IfcParseLog::Describe(unreadable);
    }
}

}  // namespace
