// The file layer under the content library, and the JSON text of a content file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "ContentFixture.h"
#include "engine/content/FileSystem.h"
#include "engine/content/JsonText.h"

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

// A FIFO in place of a content file would hold the launch for ever, waiting for a writer.
TEST(FileSystem, OnlyRegularFilesAreRead) {
    TempContent dir;
    const std::string fifo = dir.dir() + "/scenes/Level1.json";
    std::filesystem::create_directories(dir.dir() + "/scenes");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Runs `read` with a writer at the FIFO's other end that hands over a whole file, so that a read
    // which does open the FIFO ends too (and the test fails instead of hanging).
    auto withWriter = [&](const std::function<void()>& read) {
        std::thread writer([&] {
            int fd = ::open(fifo.c_str(), O_WRONLY);  // waits for a reader
            if (fd >= 0) {
                (void)!::write(fd, "{}", 2);
                ::close(fd);
            }
        });
        read();
        // A writer still waiting for a reader (the read refused the FIFO) is let through.
        int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0) ::close(fd);
    };
    std::string got, error;
    withWriter([&] {
        EXPECT_FALSE(readWholeFile(fifo, got, error));
        EXPECT_EQ(error, "is not a regular file");
    });
    // Through the library, the launch check names the file.
    registerTestTypes();
    Engine engine;
    dir.write("build.json", R"({"scenes": ["Level1"]})");
    auto& library = engine.addSubsystem<ContentLibrary>(engine);
    ASSERT_TRUE(library.open(dir.dir()));
    withWriter([&] {
        EXPECT_EQ(dir.shown(library.checkAll().message),
                  "no scene 'Level1' (content/scenes/Level1.json is not a regular file)");
    });

    for (const std::string& other : {std::string("/dev/zero"), dir.dir() + "/scenes"}) {
        EXPECT_FALSE(readWholeFile(other, got, error)) << other;
        EXPECT_EQ(error, "is not a regular file") << other;
    }
}

// Keys repeat freely across objects; only the same key twice in one object is a mistake.
TEST(JsonText, KeysAreOncePerObject) {
    struct Case {
        std::string text;
        std::string error;  // "" when the text parses
    };
    const std::string once = " (a key appears once in an object)";
    const std::vector<Case> cases = {
        {R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2, "b": {}}], "c": {"b": {"b": 0}}})", ""},
        {R"({"a": 1, "b": {"x": [], "y": 2}, "a": 3})", "f.json: line 1, column 36: duplicate key \"a\"" + once},
        {R"([{"k": 1}, {"k": 1, "k": 2}])", "f.json: line 1, column 23: duplicate key \"k\"" + once},
        {R"({"\u0061": 1, "a": 2})", "f.json: line 1, column 17: duplicate key \"a\"" + once},
        {std::string("{}") + '\0', "f.json: line 1, column 3: a NUL byte (a content file is text)"},
        {std::string("{\"a\": \"x") + '\0' + "y\"}", "f.json: line 1, column 9: a NUL byte (a content file is text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json j;
        ContentResult r = parseJsonText(c.text, "f.json", j);
        EXPECT_EQ(r.ok, c.error.empty());
        EXPECT_EQ(r.message, c.error);
    }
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
