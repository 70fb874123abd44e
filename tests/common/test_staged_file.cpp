// Files written ahead on one thread and put in place on another: a file
// appears whole at its path when placed, or not at all, and nothing else is
// ever left in the directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/files.h"
#include "tests/support/run_program.h"

namespace kelvarix {
namespace {

class Staging : public ::testing::Test {
protected:
    Staging() { std::filesystem::create_directory(directory); }

    // The directory's entries, hidden ones included, and their content.
    std::map<std::string, std::string> entries() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            const std::string name = entry.path().filename().string();
            found[name] = entry.is_directory() ? "<directory>" : dir.read("out/" + name);
        }
        return found;
    }

    testing::TempDir dir;
    const std::string directory = dir.file("out");
};

TEST_F(Staging, AppearsOnlyWhenPlaced) {
    StagedFile file = StagedFile::stage(directory, directory + "/a.lst", "report\n");
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(file.place());
    EXPECT_EQ(entries(), (std::map<std::string, std::string>{{"a.lst", "report\n"}}));
    EXPECT_FALSE(file.place());  // placed once
}

TEST_F(Staging, ReplacesAnOlderFile) {
    dir.write("out/a.lst", "an older report, longer than the new one\n");
    EXPECT_TRUE(StagedFile::stage(directory, directory + "/a.lst", "new\n").place());
    EXPECT_EQ(entries(), (std::map<std::string, std::string>{{"a.lst", "new\n"}}));
}

TEST_F(Staging, OneNeverPlacedLeavesNothing) {
    dir.write("out/a.lst", "older\n");
    for (const char* name : {"/a.lst", "/b.lst"}) {
        StagedFile file = StagedFile::stage(directory, directory + name, "never placed\n");
    }
    EXPECT_EQ(entries(), (std::map<std::string, std::string>{{"a.lst", "older\n"}}));
}

TEST_F(Staging, NothingIsStagedInADirectoryThatDoesNotExist) {
    const std::string missing = dir.file("missing");
    EXPECT_FALSE(StagedFile::stage(missing, missing + "/a.lst", "report\n").place());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A path that cannot be written is left to the ordinary writing, which
// tells why: placing fails and changes nothing.
TEST_F(Staging, APathThatCannotBeWrittenIsNotPlaced) {
    std::filesystem::create_directory(directory + "/taken.lst");
    for (const std::string& name : {std::string(300, 'x') + ".lst", std::string("taken.lst")}) {
        StagedFile file = StagedFile::stage(directory, directory + "/" + name, "report\n");
        EXPECT_FALSE(file.place()) << name;
    }
    EXPECT_EQ(entries(), (std::map<std::string, std::string>{{"taken.lst", "<directory>"}}));
}

}  // namespace
}  // namespace kelvarix
