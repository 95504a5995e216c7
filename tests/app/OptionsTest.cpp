// The command line: every bad value is refused with one line naming the option and the value, and
// a non-zero exit; good values arrive whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Feeds made-up command lines to app::parseOptions and checks what comes back. The parse helper
// builds the argument array, catches both output streams and returns them with the options and the
// exit code. An empty exit code means the program should go on and run; a set one means it should
// stop. One test goes through refused values and their exact messages, the other through accepted
// values, including the ends of the ranges, and the defaults.
struct Parsed {
    std::optional<int> exitCode;
    app::Options options;
    std::string out, err;
};

Parsed parse(std::vector<std::string> args) {
    // The program's name takes the first place, as in a real argument list. It must go in before
    // the pointers are taken below, since an insert can move the strings and leave the pointers
    // dangling.
    args.insert(args.begin(), "towertaxi");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    std::ostringstream out, err;
    p.exitCode = app::parseOptions(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(Options, ABadValueIsOneClearLineAndANonZeroExit) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const std::string frames = " is not a number of frames (a whole number from 1 to 2147483647)";
    const std::string seed = " is not a seed (a whole number from 0 to 18446744073709551615)";
    const std::string frameTime = " is not a frame time (seconds from 0.001 to 1)";
    const std::string levels = " is not a number of levels (a whole number from 1 to 100000)";
    // Many cases sit just past a limit or in a form that common number parsers let through:
    // 2147483648 and 18446744073709551616 are one more than an int and a 64-bit seed can hold,
    // while '+5', '0x10', 'nan' and '1.5' must not be taken or cut short. '/tmp' shows that the
    // file's ending is checked even for a path that exists.
    const std::vector<Case> cases = {
        {{"--levels", "0"}, "--levels: '0'" + levels},
        {{"--levels", ""}, "--levels: ''" + levels},
        {{"--levels", "100001"}, "--levels: '100001'" + levels},
        {{"--levels", "-3"}, "--levels: '-3'" + levels},
        {{"--levels", "2.5"}, "--levels: '2.5'" + levels},
        {{"--frames", "-1"}, "--frames: '-1'" + frames},
        {{"--frames", ""}, "--frames: ''" + frames},
        {{"--seed", ""}, "--seed: ''" + seed},
        {{"--frame-time", ""}, "--frame-time: ''" + frameTime},
        {{"--screenshot", ""}, "--screenshot: '' is not a .png file name"},
        {{"--input", ""}, "--input: no file named"},
        {{"--frames", "abc"}, "--frames: 'abc'" + frames},
        {{"--frames", "0"}, "--frames: '0'" + frames},
        {{"--frames", "2147483648"}, "--frames: '2147483648'" + frames},
        {{"--frames", "1.5"}, "--frames: '1.5'" + frames},
        {{"--frames", "+5"}, "--frames: '+5'" + frames},
        {{"--frames", "1e3"}, "--frames: '1e3'" + frames},
        {{"--seed", "-1"}, "--seed: '-1'" + seed},
        {{"--seed", "abc"}, "--seed: 'abc'" + seed},
        {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616'" + seed},
        {{"--seed", "4.2"}, "--seed: '4.2'" + seed},
        {{"--seed", "0x10"}, "--seed: '0x10'" + seed},
        {{"--frame-time", "0"}, "--frame-time: '0'" + frameTime},
        {{"--frame-time", "-0.1"}, "--frame-time: '-0.1'" + frameTime},
        {{"--frame-time", "nan"}, "--frame-time: 'nan'" + frameTime},
        {{"--frame-time", "inf"}, "--frame-time: 'inf'" + frameTime},
        {{"--frame-time", "1e30"}, "--frame-time: '1e30'" + frameTime},
        {{"--frame-time", "1.5"}, "--frame-time: '1.5'" + frameTime},
        {{"--frame-time", "0.0001"}, "--frame-time: '0.0001'" + frameTime},
        {{"--frame-time", "fast"}, "--frame-time: 'fast'" + frameTime},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot: a headless run draws nothing (leave out --headless)"},
        {{"--screenshot", "/no/such/folder/shot.png"}, "--screenshot: folder '/no/such/folder' does not exist"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: 'shot.jpg' is not a .png file name"},
        {{"--screenshot", "/tmp"}, "--screenshot: '/tmp' is not a .png file name"},
    };
    for (const Case& c : cases) {
        // Reads two arguments, so each case needs at least that many.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Parsed p = parse(c.args);
        // Fatal, because the next line reads the value.
        ASSERT_TRUE(p.exitCode.has_value());
        EXPECT_NE(*p.exitCode, 0);
        // The whole error text is compared, so a second line or an added usage text would fail.
        EXPECT_EQ(p.err, "towertaxi: " + c.line + "\n");
        EXPECT_EQ(p.out, "");
    }
}

TEST(Options, GoodValuesArriveWhole) {
    // The upper limits themselves are accepted: the largest int for frames, the largest 64-bit
    // number for the seed and 100000 for levels.
    Parsed p = parse({"--headless", "--frames", "2147483647", "--seed", "18446744073709551615", "--frame-time", "0.2",
                      "--input", "steps.txt", "--scene", "Level2", "--levels", "100000"});
    ASSERT_FALSE(p.exitCode.has_value()) << p.err;
    EXPECT_EQ(p.options.frames, 2147483647);
    EXPECT_EQ(p.options.levels, 100000);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    ASSERT_TRUE(p.options.frameTime.has_value());
    EXPECT_FLOAT_EQ(*p.options.frameTime, 0.2f);
    ASSERT_TRUE(p.options.input.has_value());
    EXPECT_EQ(*p.options.input, "steps.txt");
    EXPECT_EQ(p.options.scene, "Level2");

    // The last two are 2^32 and 2^32 + 1. Cut to 32 bits they would become 0 and 1, the same as
    // the first two seeds.
    for (const char* seed : {"0", "1", "4294967296", "4294967297"}) {
        Parsed s = parse({"--seed", seed});
        ASSERT_FALSE(s.exitCode.has_value()) << s.err;
        EXPECT_EQ(s.options.seed, std::stoull(seed)) << "the seed is not folded";
    }
    // Both ends of the range are allowed, and so is an exponent: 1e-2 is a good frame time
    // although 1e3 is refused as a number of frames.
    for (const char* seconds : {"0.001", "1", "0.125", "1e-2"}) {
        Parsed f = parse({"--headless", "--frame-time", seconds});
        ASSERT_FALSE(f.exitCode.has_value()) << f.err;
        EXPECT_FLOAT_EQ(*f.options.frameTime, std::stof(seconds));
    }
    Parsed defaults = parse({});
    ASSERT_FALSE(defaults.exitCode.has_value());
    // Zero stands for "not given" here and for levels; it cannot be mistaken for a user's value,
    // as both options refuse anything below 1.
    EXPECT_EQ(defaults.options.frames, 0);
    EXPECT_EQ(defaults.options.levels, 0);
    EXPECT_FALSE(defaults.options.frameTime.has_value());
    EXPECT_FALSE(defaults.options.input.has_value());
}

}  // namespace
