/*
 * Tests for the FW path layer. A Folder is built from a Location or from a parent Folder plus a
 * Name, and either creates the directory on disk (Create) or only refers to it (ReturnError).
 * PathMapping rewrites drive-letter paths so they lie under a drive root. That root is read and
 * written through free functions, so it is shared by the whole process. Any test that changes it
 * saves the old value and restores it afterwards.
 */
#include "FW/Folder.hpp"
#include "FW/Location.hpp"
#include "FW/PathMapping.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Folder, CreateModeMakesTheFolderAndReturnErrorModeDoesNot)
{
    GridmarkTest::TempFolder temp;
    // The temp folder already exists, so ReturnError mode can open it as the root of the chain.
    const FW::Folder data(FW::Location(temp.Path().string()), FW::Folder::ReturnError);
    const FW::Folder level2(data, FW::Name("Gridmark Validator"), FW::Folder::Create);
    const FW::Folder level3(level2, FW::Name("A1B2"), FW::Folder::Create);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Gridmark Validator" / "A1B2"));
    // Location plus Name joins with the host separator, matching what std::filesystem builds.
    EXPECT_EQ((level3.GetLocation() + FW::Name("GridmarkValidatorResult.csv")).ToDisplayText().ToCStr(),
              (temp / "Gridmark Validator" / "A1B2" / "GridmarkValidatorResult.csv").string());

    const FW::Folder missing(data, FW::Name("not-made"), FW::Folder::ReturnError);
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(std::filesystem::exists(temp / "not-made"));
}

TEST(Folder, EmptyNameNamesTheParentItself)
{
    GridmarkTest::TempFolder temp;
    const FW::Folder parent(FW::Location(temp.Path().string()), FW::Folder::ReturnError);
    // An empty Name adds no path segment, so Create mode makes nothing new.
    const FW::Folder same(parent, FW::Name(""), FW::Folder::Create);
    EXPECT_EQ(same.GetLocation(), parent.GetLocation());
}

TEST(PathMapping, DrivePathsMapUnderTheDriveRoot)
{
    const std::string saved = FW::GetDriveRoot();
    FW::SetDriveRoot("/srv/drives");
    // Backslashes become slashes and the drive letter, upper-cased as the "d:" case shows, becomes
    // a folder under the root. Paths without a drive pass through unchanged, as does a bare "C:"
    // with nothing after it.
    EXPECT_EQ(FW::ToNativePath("C:\\Program Files\\Mapping\\IM.xlsx"), "/srv/drives/C/Program Files/Mapping/IM.xlsx");
    EXPECT_EQ(FW::ToNativePath("d:/data/x.csv"), "/srv/drives/D/data/x.csv");
    EXPECT_EQ(FW::ToNativePath("/home/user/x.csv"), "/home/user/x.csv");
    EXPECT_EQ(FW::ToNativePath("C:"), "C:");
    // Display text keeps the drive-letter form with backslashes even while a drive root is set.
    EXPECT_EQ((FW::Location(BV::UniString("C:\\Data")) + FW::Name("f.csv")).ToDisplayText().ToCStr(), "C:\\Data\\f.csv");
    FW::SetDriveRoot(saved);
}
