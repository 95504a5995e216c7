// The file layer under the content library.
#include "ContentFixture.h"
#include "engine/content/FileSystem.h"

namespace contenttest {
namespace {

TEST(FileSystem, ReadsWholeFilesByteForByte) {
    TempContent dir;
    const std::string bytes = std::string("{\"a\":\0 1}", 9) + "\r\nno newline at the end";
    dir.write("scenes/Raw.json", bytes);
    std::string got, error;
    ASSERT_TRUE(readWholeFile(dir.dir() + "/scenes/Raw.json", got, error)) << error;
    EXPECT_EQ(got, bytes);

    dir.write("empty.json", "");
    EXPECT_TRUE(readWholeFile(dir.dir() + "/empty.json", got, error));
    EXPECT_TRUE(got.empty());

    EXPECT_FALSE(readWholeFile(dir.dir() + "/missing.json", got, error));
    EXPECT_EQ(error, "cannot be opened");
    EXPECT_FALSE(readWholeFile(dir.dir() + "/scenes", got, error));  // a folder

    dir.write("big.json", std::string(5000, ' '));
    EXPECT_FALSE(readWholeFile(dir.dir() + "/big.json", got, error, 4096));
    EXPECT_EQ(error, "is larger than 4096 bytes");
}

TEST(FileSystem, ContentNamesCannotLeaveTheFolder) {
    for (const char* good : {"Car", "road/Segment", "Level 1", "Tower_Taxi-2"}) EXPECT_TRUE(isSafeContentName(good)) << good;
    for (const char* bad : {"", "..", "../Car", "road/../../x", "/etc/passwd", "road//x", "road/", "a\\b", "Car.json",
                            "C:x", "x\ny"})
        EXPECT_FALSE(isSafeContentName(bad)) << bad;
}

TEST(FileSystem, TheLibraryReadsFilesHeldInMemory) {
    registerTestTypes();
    Engine engine;
    auto files = std::make_shared<MemoryFiles>();
    files->set("mem/build.json", R"({"scenes": ["Only"]})");
    files->set("mem/scenes/Only.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 9}]}]})");
    auto& library = engine.addSubsystem<ContentLibrary>(engine);
    ASSERT_TRUE(library.open("mem/", files));
    EXPECT_TRUE(library.checkAll());
    engine.loadSceneNow("Only");
    ASSERT_NE(engine.find("A"), nullptr);
    EXPECT_EQ(engine.find("A")->getComponent<Probe>()->count, 9);
}

}  // namespace
}  // namespace contenttest
