/*
 * Checks the built game directory against two sources of file names: string paths found in the
 * source code and filename attributes found in the XML layouts. The first test scans the sources
 * with a regular expression, then requires each path to exist and each sprite file to be readable.
 * The second walks the built layouts, parses them and looks up the files they name. Both also
 * demand a minimum count, so a scan that finds nothing cannot pass.
 */
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Lumra {
namespace {

namespace fs = std::filesystem;

// Every "ResourceFiles/..." file the game's own code names, by the source
// folders that draw, play or read them (tests name files of their own).
std::set<std::string> ShippedResourcesNamedInCode()
{
    // Matches a path only where it is written out whole with a listed extension; one pieced
    // together at run time is not found, while one inside a comment is.
    const std::regex named(R"(ResourceFiles/[A-Za-z0-9_./-]+\.(lsf|xml|wav|ogg|ttf|otf|lska|lskl|lskn|lub))");
    std::set<std::string> paths;
    for (const char* folder : {"app", "client", "ui", "graphics", "sound", "gamedata", "platform"}) {
        // The iterator throws when a folder does not exist, so renaming a source folder breaks the
        // test until this list is changed too.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(WYRM_SOURCE_DIR) / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || path.string().find("/tests/") != std::string::npos ||
                path.string().find("/testkit/") != std::string::npos ||
                (path.extension() != ".cpp" && path.extension() != ".h")) {
                continue;
            }
            std::ifstream in(path);
            // The text needs a name of its own because the regex iterators below point into it
            // while they run.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
                // The set folds repeated mentions of a file into one check.
                paths.insert(it->str());
            }
        }
    }
    return paths;
}

TEST(ShippedResources, EveryFileNamedInCodeIsBuiltAndItsPicturesRead)
{
    const std::set<std::string> paths = ShippedResourcesNamedInCode();
    ASSERT_GT(paths.size(), 100u);
    for (const std::string& path : paths) {
        const fs::path file = fs::path(WYRM_GAME_DIR) / path;
        EXPECT_TRUE(fs::is_regular_file(file)) << path;
        // Existence is asked again so that a missing picture is reported once, not a second time
        // as unreadable.
        if (file.extension() == ".lsf" && fs::is_regular_file(file)) {
            SpriteImage image;
            EXPECT_TRUE(ReadSpriteFile(file.string(), &image)) << path;
            ReleaseSpriteImage(&image);
        }
    }
}

// Each shipped layout parses, and every file a node of it names is built:
// by its game-directory path or beside the layout.
TEST(ShippedResources, EveryLayoutParsesAndItsFilesExist)
{
    const fs::path root = fs::path(WYRM_GAME_DIR) / "ResourceFiles";
    int layouts = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") {
            continue;
        }
        ++layouts;
        const std::string name = fs::relative(entry.path(), WYRM_GAME_DIR).string();
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_file(entry.path().c_str());
        // A layout that does not parse ends the test here, as its nodes could not be trusted for
        // the checks below.
        ASSERT_TRUE(parsed) << name << ": " << parsed.description();
        for (const pugi::xpath_node& node : document.select_nodes("//*[@filename]")) {
            const std::string named = node.node().attribute("filename").value();
            // An empty filename fails as well, since both joined paths then name a directory and
            // not a regular file.
            const bool built = fs::is_regular_file(fs::path(WYRM_GAME_DIR) / named) ||
                               fs::is_regular_file(entry.path().parent_path() / named);
            EXPECT_TRUE(built) << name << " names " << named;
        }
    }
    EXPECT_GT(layouts, 50);
}

} // namespace
} // namespace Lumra
