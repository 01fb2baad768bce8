// The real program started headless over damaged data folders, as a player's disk can leave them:
// every start must take one second of the game, say what it found and keep the other documents.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "support/CaseNames.hpp"
#include "support/Unprivileged.hpp"

// Each case starts from a fresh folder tree holding healthy settings and credits, which its damage
// callback then alters. The tree is handed to the unprivileged user when the test runs as root,
// and the program is forked over it with both output streams caught in one pipe. The shared test
// body judges how the run ended, what it printed and the documents the case did not damage; the
// case's own check comes last. That order matters: files made by the damage must change owner
// before the start, and a check may alter permissions that the shared part relies on.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using gv::Value;

constexpr const char* kSettings = "GVSettingsFile.json";
constexpr const char* kCredits = "GVCreditsFile.json";
constexpr const char* kSchedule = "local-notifications.json";
// One second of the game.
constexpr int kFrames = 60;
// Far more than a healthy start takes, even sanitized: a run still going then hangs.
constexpr auto kHangLimit = std::chrono::seconds(90);

// These values are chosen to differ from what a reset leaves: firstPlay is false here, while
// settings that start again are expected to hold true. A test that finds false therefore knows
// that the stored document survived.
constexpr const char* kHealthySettings =
    R"({"firstPlay":false,"boughtSomething":true,"totalPlay":7,"selectedGame":2,)"
    R"("GVVersionNumber":1})";
constexpr const char* kHealthyCredits =
    R"({"kCreditCoins":1234,"kCreditMarker":3,"kCreditBugRemover":2,"kCreditFastBombRemove":1,)"
    R"("kCreditDoubleCoins":0,"kCreditNoAds":0,"kCreditkDaytime":1,"kCreditEndless":0})";

// The defaults describe a failed run. exitCode stays -1 when the pipe cannot be made, when the run
// is killed for hanging and when a signal ends the program, so a check for 0 fails in each of
// these cases.
struct ProgramRun {
    bool finished = false;  // ended by itself before the hang limit
    int exitCode = -1;
    std::string output;
};

// The environment of the program: this one's, without the service settings (no run contacts
// anyone) and with its own home and temporary folder.
//
// It is also told not to follow the calls into dynamic thread-local storage: a sanitized build's
// leak check at exit walks the blocks recorded from those calls, and for some memory layouts it
// takes one of the GL driver's for a bogus address and crashes ("Tracer caught signal 11"), a
// fault of the sanitizer's runtime. Leaks are still looked for; a build without sanitizers
// ignores the variable.
std::vector<std::string> programEnvironment(const fs::path& root) {
    constexpr std::string_view kAsanOptions = "ASAN_OPTIONS=";
    constexpr std::string_view kNoTlsCalls = "intercept_tls_get_addr=0";
    std::vector<std::string> variables;
    bool asanOptions = false;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        // HOME and TMPDIR are dropped here because new values are appended below; a name listed
        // twice would leave it to the reader which one counts. The first prefix has no equals
        // sign, so it matches any variable whose name begins that way.
        if (variable.starts_with("ZORVANE_") || variable.starts_with("HOME=") ||
            variable.starts_with("TMPDIR=")) {
            continue;
        }
        if (variable.starts_with(kAsanOptions)) {
            asanOptions = true;
            // Options in this variable are separated by colons. An inherited
            // "ASAN_OPTIONS=detect_leaks=1" becomes
            // "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0", while a variable with
            // nothing after the equals sign gets the option without a leading colon.
            if (variable.size() > kAsanOptions.size()) variable += ':';
            variable += kNoTlsCalls;
        }
        variables.push_back(std::move(variable));
    }
    if (!asanOptions) variables.push_back(std::string(kAsanOptions) + std::string(kNoTlsCalls));
    variables.push_back("HOME=" + root.string());
    variables.push_back("TMPDIR=" + (root / "tmp").string());
    return variables;
}

// Runs the program headless over the data folder. As root it runs as "nobody", so that file
// permissions hold for it as they do for a player.
ProgramRun runProgram(const fs::path& root, const fs::path& data) {
    const std::vector<std::string> arguments = {
        ZORVANE_PROGRAM, "--headless", "--fixed-step", "--frames",   std::to_string(kFrames),
        "--size",        "120x80",     "--data-dir",   data.string()};
    // The argument and environment strings must stay alive and unchanged until execve, because
    // argv and envp only point into them. Both arrays are finished before the fork, so the child
    // allocates nothing and goes straight to system calls. The casts satisfy the signature of
    // execve, which does not write to the strings.
    const auto environment = programEnvironment(root);
    std::vector<char*> argv, envp;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    ProgramRun run;
    int output[2];
    // Close-on-exec removes both original pipe ends from the started program. The copies made by
    // dup2 do not inherit the flag, so its standard output and error are the write ends that
    // remain, and the end of the pipe then means the program has let go of both.
    if (pipe2(output, O_CLOEXEC) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        // Groups go first and the user last, since after setuid the process no longer has the
        // right to change its groups. Any failure ends the child instead of running the program as
        // root, where file permissions would not hold it back.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(testing_support::kNobody) != 0 ||
             setuid(testing_support::kNobody) != 0)) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and buffered output copied
        // from the test process, which would otherwise run or print a second time; the code then
        // shows up as the run's exit code.
        _exit(127);
    }
    // The parent must give up its own write end, otherwise the read below would never see the end
    // of the pipe and each run would last until the hang limit.
    close(output[1]);
    // The deadline is fixed once, so a program that prints without end cannot push it back.
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    std::array<char, 4096> buffer;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd wait{output[0], POLLIN, 0};
        // A timeout or an interrupted wait goes back to the top, where the remaining time is
        // worked out again and ends the loop once it is used up. A closed pipe also wakes poll,
        // although only POLLIN is asked for, and read then returns 0.
        if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t got = read(output[0], buffer.data(), buffer.size());
        if (got <= 0) {
            run.finished = true;  // the program closed its output: it has ended
            break;
        }
        run.output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(output[0]);
    // SIGKILL cannot be caught, so the waitpid that follows returns even for a program that hangs.
    // Waiting in both cases leaves no zombie behind and makes sure the data folder is no longer
    // being written when the checks begin.
    if (!run.finished) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (run.finished && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

void write(const fs::path& file, const std::string& text) {
    // writeText yields something that tests true when it fails. The assertion marks the test as
    // failed but returns from this helper only, so the caller carries on.
    ASSERT_FALSE(platform::Files::writeText(file, text)) << file;
}

// Null stands for text that cannot be read, text that does not decode and a value that is no
// table. Callers assert on the result before they use it.
gv::TablePtr document(const fs::path& file) {
    const auto text = platform::Files::readText(file);
    if (!text) return nullptr;
    const auto value = gv::json::decode(*text);
    return value ? value->toTable() : nullptr;
}

// A value of a stored document; nothing when the document is gone or holds no record.
Value stored(const fs::path& file, const char* key) {
    const auto record = document(file);
    return record ? record->get(key) : Value();
}

// `depth` arrays inside each other.
std::string nested(std::size_t depth) {
    // nested(2) gives "[[]]". Placed in a document it lies inside the outer object, which counts
    // as one more level.
    return std::string(depth, '[') + std::string(depth, ']');
}

// Names the document that the shared checks leave out. Schedule excludes neither settings nor
// credits, so those cases must keep both healthy.
enum class Damaged { Settings, Credits, Schedule };

struct Case {
    const char* name;
    Damaged damaged;
    // Damages the data folder after the healthy documents are in place.
    std::function<void(const fs::path& data)> damage;
    // What the run says about it (parts of its output).
    std::vector<std::string> told;
    // What the data folder holds afterwards, beyond the other documents' values.
    std::function<void(const fs::path& data)> check;
};

// gtest finds this overload because it stands in the same namespace as Case, and prints the name
// instead of the bytes of the object.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Two things must hold after a document is refused: the copy beside it matches the damaged text
// byte for byte, and a new document that decodes stands in its place.
void expectSetAside(const fs::path& data, const char* file, const std::string& content) {
    const auto aside = data / (std::string(file) + ".corrupt");
    EXPECT_EQ(platform::Files::readText(aside), content);
    const auto kept = document(data / file);
    ASSERT_TRUE(kept) << "the document starts again from its defaults";
}

const std::string kDeepSettings = R"({"firstPlay":false,"deep":)" + nested(100000) + "}";
// 250 arrays and the outer object make 251 levels, past the limit of 200. The 77 coins differ both
// from the healthy 1234 and from the 0 after a reset, so the check can tell where the final value
// came from.
const std::string kBetweenCredits = R"({"kCreditCoins":77,"deep":)" + nested(250) + "}";
// 199 arrays and the outer object make exactly 200 levels, the deepest document that must still
// load.
const std::string kAtTheLimitSettings =
    R"({"firstPlay":false,"boughtSomething":true,"totalPlay":7,"selectedGame":2,)"
    R"("GVVersionNumber":1,"deep":)" +
    nested(199) + "}";

const Case kCases[] = {
    {"settings nested a hundred thousand deep",
     Damaged::Settings,
     [](const fs::path& data) { write(data / kSettings, kDeepSettings); },
     {"nested deeper than 200 levels", "it is kept as GVSettingsFile.json.corrupt"},
     [](const fs::path& data) {
         expectSetAside(data, kSettings, kDeepSettings);
         EXPECT_EQ(stored(data / kSettings, "firstPlay"), Value(true));
     }},
    {"credits nested deeper than the limit",
     Damaged::Credits,
     [](const fs::path& data) { write(data / kCredits, kBetweenCredits); },
     {"nested deeper than 200 levels", "it is kept as GVCreditsFile.json.corrupt"},
     [](const fs::path& data) {
         expectSetAside(data, kCredits, kBetweenCredits);
         EXPECT_EQ(stored(data / kCredits, "kCreditCoins"), Value(0));
     }},
    {"settings nested to the limit",
     Damaged::Settings,
     [](const fs::path& data) { write(data / kSettings, kAtTheLimitSettings); },
     {},
     [](const fs::path& data) {
         const auto settings = document(data / kSettings);
         ASSERT_TRUE(settings);
         EXPECT_EQ(settings->get("totalPlay"), Value(7));
         EXPECT_TRUE(settings->table("deep"));
         EXPECT_FALSE(fs::exists(data / "GVSettingsFile.json.corrupt"));
     }},
    {"credits the player may not read",
     Damaged::Credits,
     [](const fs::path& data) { fs::permissions(data / kCredits, fs::perms::none); },
     {"GVCreditsFile.json cannot be read (Permission denied)", "not saved over it"},
     [](const fs::path& data) {
         // The mode is checked before it is changed, to show that the program neither replaced the
         // file nor opened it up. Read permission is then given back because the test itself may
         // be running as the file's owner.
         EXPECT_EQ(fs::status(data / kCredits).permissions(), fs::perms::none);
         fs::permissions(data / kCredits, fs::perms::owner_read);
         EXPECT_EQ(platform::Files::readText(data / kCredits), kHealthyCredits);
     }},
    {"a named pipe in place of the settings",
     Damaged::Settings,
     [](const fs::path& data) {
         // mkfifo fails on a name that exists, so the healthy file has to go first. Opening a pipe
         // for reading normally blocks until a writer appears, so a start that opened it like a
         // plain file would run into the hang limit.
         fs::remove(data / kSettings);
         ASSERT_EQ(mkfifo((data / kSettings).c_str(), 0644), 0);
     },
     {"not a regular file", "it is kept as GVSettingsFile.json.corrupt"},
     [](const fs::path& data) {
         EXPECT_TRUE(fs::is_fifo(data / "GVSettingsFile.json.corrupt"));
         EXPECT_TRUE(fs::is_regular_file(data / kSettings));
     }},
    {"credits of the wrong type",
     Damaged::Credits,
     [](const fs::path& data) {
         write(data / kCredits,
               R"({"kCreditCoins":"lots","kCreditMarker":[3],"kCreditBugRemover":2})");
     },
     {R"("kCreditCoins" holds a string where a number belongs)",
      R"("kCreditMarker" holds a table where a number belongs)"},
     [](const fs::path& data) {
         const auto credits = document(data / kCredits);
         ASSERT_TRUE(credits);
         // Only the two values of the wrong type fall back to 0; the sound one beside them stays
         // 2, so the document is mended value by value and not reset as a whole.
         EXPECT_EQ(credits->get("kCreditCoins"), Value(0));
         EXPECT_EQ(credits->get("kCreditMarker"), Value(0));
         EXPECT_EQ(credits->get("kCreditBugRemover"), Value(2));
     }},
    {"a data version far below",
     Damaged::Settings,
     [](const fs::path& data) {
         write(data / kSettings, R"({"firstPlay":false,"totalPlay":7,"GVVersionNumber":-200000})");
     },
     {},
     [](const fs::path& data) {
         EXPECT_EQ(stored(data / kSettings, "GVVersionNumber"), Value(1));
         EXPECT_EQ(stored(data / kSettings, "totalPlay"), Value(7));
     }},
    {"a data version beyond whole numbers",
     Damaged::Settings,
     [](const fs::path& data) {
         write(data / kSettings, R"({"firstPlay":false,"totalPlay":7,"GVVersionNumber":-1e300})");
     },
     {"stored version -1e+300 is no whole number in range; it counts as version 0!"},
     [](const fs::path& data) {
         EXPECT_EQ(stored(data / kSettings, "GVVersionNumber"), Value(1));
     }},
    {"settings text that is not UTF-8",
     Damaged::Settings,
     [](const fs::path& data) {
         // The byte E9 opens a three-byte sequence in UTF-8, but a quotation mark follows it.
         // Exactly this one byte must come back as U+FFFD, which is EF BF BD in UTF-8, with the
         // rest of the document unharmed.
         write(data / kSettings,
               "{\"firstPlay\":false,\"totalPlay\":7,\"selectedGame\":2,\"name\":\"caf\xE9\"}");
     },
     {"GVSettingsFile.json holds text that is not valid UTF-8; it reads as U+FFFD"},
     [](const fs::path& data) {
         const auto settings = document(data / kSettings);
         ASSERT_TRUE(settings);
         EXPECT_EQ(settings->get("name"), Value("caf\xEF\xBF\xBD"));
         EXPECT_EQ(settings->get("totalPlay"), Value(7));
     }},
    {"huge stored numbers",
     Damaged::Schedule,
     [](const fs::path& data) {
         // The settings are rewritten too, yet keep the healthy firstPlay, totalPlay and
         // selectedGame, because the shared checks still look at them in this case.
         write(data / kSettings,
               R"({"firstPlay":false,"boughtSomething":true,"totalPlay":7,"selectedGame":2,)"
               R"("GVVersionNumber":1,"kHighscoresSettingsKey":{"kHighscoreCategory":1e300},)"
               R"("kGVRatingStatus":{"kEventDays":{"year":1e300,"month":1,"day":1}}})");
         write(data / kSchedule, R"([{"name":"BasicLocalNotification","fireTime":1e300}])");
     },
     {"kEventDays holds no date; the days to the prompt count again."},
     [](const fs::path& data) {
         const auto settings = document(data / kSettings);
         ASSERT_TRUE(settings);
         // The date that was none is gone or made again.
         const auto status = settings->table("kGVRatingStatus");
         const auto days = status ? status->table("kEventDays") : nullptr;
         EXPECT_TRUE(!days || days->numberOr("year", 0) < 1e6);
     }},
    {"temporary files of killed writes",
     Damaged::Schedule,
     [](const fs::path& data) {
         for (int n = 0; n < 5; ++n) {
             write(data / (".GVSettingsFile.json.tmp-99999999-" + std::to_string(n)), "{\"half");
             write(data / (".GVCreditsFile.json.tmp-99999998-" + std::to_string(n)), "{");
         }
     },
     {},
     [](const fs::path& data) {
         // The iterator also lists names that begin with a dot. Searching for the middle part of
         // the name catches the ten planted files as well as any left over from the run's own
         // writes.
         for (const auto& entry : fs::directory_iterator(data)) {
             EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                 << entry.path();
         }
     }},
};

class DamagedDataFolder : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, and the counter separates
        // the cases within one process. root_ must be set before data() is used, since that path
        // is built from it.
        root_ = fs::temp_directory_path() /
                ("zorvane-damaged-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root_ / "tmp");
        fs::create_directories(data());
        write(data() / kSettings, kHealthySettings);
        write(data() / kCredits, kHealthyCredits);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a cleanup that fails cannot hide the
        // result of the test.
        fs::remove_all(root_, ignored);
    }
    fs::path data() const { return root_ / "data"; }

    // As root the program runs as "nobody", which must own what it is to write.
    void handOver() const {
        if (geteuid() != 0) return;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            // lchown changes a link itself and not its target, so nothing outside the tree can
            // change hands. The iterator does not yield the root folder, which is why it gets its
            // own call after the loop.
            ASSERT_EQ(
                lchown(entry.path().c_str(), testing_support::kNobody, testing_support::kNobody),
                0);
        }
        ASSERT_EQ(lchown(root_.c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    }

    fs::path root_;
};

}  // namespace

TEST_P(DamagedDataFolder, TheGameStartsSaysWhatItFoundAndKeepsTheOtherDocuments) {
    const Case& c = GetParam();
    c.damage(data());
    handOver();
    const ProgramRun run = runProgram(root_, data());
    // Attaches the program's output to any failure reported from here on, including those raised
    // inside the case's own check.
    SCOPED_TRACE(run.output);
    ASSERT_TRUE(run.finished) << "the start did not end";
    EXPECT_EQ(run.exitCode, 0);
    for (const auto& part : c.told) {
        EXPECT_NE(run.output.find(part), std::string::npos) << "not told: " << part;
    }
    EXPECT_EQ(run.output.find("ERROR in "), std::string::npos);
    // The undefined-behaviour sanitizer reports with these words and by default lets the program
    // go on, so the exit code alone would not reveal it.
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos);

    if (c.damaged != Damaged::Settings) {
        const auto settings = document(data() / kSettings);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->get("firstPlay"), Value(false));
        EXPECT_EQ(settings->get("totalPlay"), Value(7));
        EXPECT_EQ(settings->get("selectedGame"), Value(2));
    }
    if (c.damaged != Damaged::Credits) {
        const auto credits = document(data() / kCredits);
        ASSERT_TRUE(credits);
        EXPECT_EQ(credits->get("kCreditCoins"), Value(1234));
        EXPECT_EQ(credits->get("kCreditMarker"), Value(3));
    }
    c.check(data());
}

INSTANTIATE_TEST_SUITE_P(Starts, DamagedDataFolder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return testing_support::caseName(param.param.name);
                         });
