// Settings: three layers (shipped defaults, user file, environment), typed getters, secrets kept
// out of the log, and the shipped defaults file itself.
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "services/Log.h"
#include "storage/DataFolder.h"
#include "support/HostileFiles.h"

namespace engine {
namespace {

// Builds Settings objects from files and a stand-alone environment, then checks which layer wins,
// how text is converted to the type asked for, what reaches the log and which input is refused.
// The fixture writes the files into its own DataFolder and uses a map in place of the process
// environment, so a test fills env first and calls Make after that. Further tests pass text
// straight to FromText, or load the shipped settings.toml and check its keys.
class SettingsTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const char* name, const std::string& text) {
        const auto path = folder_.Root() / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Settings opens the file.
        std::ofstream(path) << text;
        return path;
    }
    // Without user text the user path names a file that is never created, which must act as an
    // empty layer. Files are overwritten on each call, so a test may call this repeatedly.
    Settings Make(const std::string& defaults, const std::optional<std::string>& user = std::nullopt) {
        Settings::Sources sources;
        sources.defaultsFile = Write("defaults.toml", defaults);
        sources.userFile = user ? Write("user.toml", *user) : folder_.Root() / "absent.toml";
        // The lookup captures the fixture and reads env at the moment it is called, so it must not
        // be used after the fixture is gone.
        sources.env = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        return Settings(sources);
    }

    std::map<std::string, std::string> env;

    const std::filesystem::path& Root() const { return folder_.Root(); }

private:
    DataFolder folder_;
};

// secret_keys has to stand above the first table header: in TOML a key below [ids] would belong to
// that table.
constexpr const char* kDefaults = R"(
secret_keys = ["ids.app"]
[ids]
app = "default-app"
[tuning]
fill = 0.5
count = 3
flag = false
name = "base"
)";

TEST_F(SettingsTest, LaterLayersWinKeyByKey) {
    env["RIDGERIDER_TUNING_COUNT"] = "7";
    env["RIDGERIDER_TUNING_FLAG"] = "Yes";
    // The count is set in all three layers, 3 then 5 then 7, and the environment's 7 must win. The
    // flag is written "Yes" to show that letter case does not matter.
    const Settings s = Make(kDefaults, "[tuning]\nfill = 0.25\ncount = 5\n");
    EXPECT_DOUBLE_EQ(s.GetDouble("tuning.fill", -1), 0.25);  // user file over defaults
    EXPECT_EQ(s.GetInt("tuning.count", -1), 7);              // environment over user file
    EXPECT_TRUE(s.GetBool("tuning.flag", false));            // environment over defaults
    EXPECT_EQ(s.GetString("tuning.name", "x"), "base");      // untouched default
    EXPECT_EQ(s.GetString("tuning.absent", "fallback"), "fallback");
}

// Environment text that does not parse as a whole is passed over in favour of the file value, not
// the caller's fallback. So "0.75" gives 3 as an int but 0.75 as a double, "12abc" is not cut to
// 12, and 99999999999 is too large for an int yet fine as a double. For a bool, "1" counts as true
// but "42" does not parse.
TEST_F(SettingsTest, EnvironmentTextIsParsedIntoTheAskedType) {
    struct Case {
        const char* text;
        int asInt;        // file value 3 when it does not parse
        double asDouble;  // file value 3.0 when it does not parse
        bool asBool;      // fallback false when it does not parse (the file holds an int)
    };
    const Case cases[] = {
        {"42", 42, 42.0, false}, {"-8", -8, -8.0, false},  {"0.75", 3, 0.75, false},
        {"true", 3, 3.0, true},  {"OFF", 3, 3.0, false},   {"1", 1, 1.0, true},
        {"", 3, 3.0, false},     {"12abc", 3, 3.0, false}, {"99999999999", 3, 99999999999.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        env["RIDGERIDER_TUNING_COUNT"] = c.text;
        // Built anew for each row, so the test holds whether the environment is read on
        // construction or on lookup.
        const Settings s = Make(kDefaults);
        EXPECT_EQ(s.GetInt("tuning.count", -1), c.asInt);
        EXPECT_DOUBLE_EQ(s.GetDouble("tuning.count", -1), c.asDouble);
        EXPECT_EQ(s.GetBool("tuning.count", false), c.asBool);
    }
}

// The environment is asked by name and is not listed, so the lookup has to start from the key and
// work out the variable's name.
TEST_F(SettingsTest, EnvironmentReachesKeysNoFileNames) {
    env["RIDGERIDER_EXTRA_LEVEL"] = "9";
    const Settings s = Make(kDefaults);
    EXPECT_TRUE(s.Has("extra.level"));
    EXPECT_EQ(s.GetInt("extra.level", 0), 9);
    EXPECT_FALSE(s.Has("extra.other"));
}

TEST_F(SettingsTest, TypeMismatchGivesTheFallbackAndIsLogged) {
    LogCapture log;
    const Settings s = Make(kDefaults);
    EXPECT_EQ(s.GetInt("tuning.name", 11), 11);
    EXPECT_EQ(s.GetString("tuning.count", "text"), "text");
    // The fallback equals what a wrong conversion might give, so the log check on tuning.fill
    // below is what proves the mismatch was noticed.
    EXPECT_FALSE(s.GetBool("tuning.fill", false));
    EXPECT_DOUBLE_EQ(s.GetDouble("tuning.count", 0), 3.0);  // a whole number is a fine real
    EXPECT_TRUE(log.ContainsError("tuning.name"));
    EXPECT_TRUE(log.ContainsError("tuning.fill"));
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
    // Overridden in both the user file and the environment: each layer announces its override.
    env["RIDGERIDER_IDS_APP"] = "env-app-secret";
    LogCapture log;
    // The user file's secret_keys names just tuning.name, yet ids.app must stay secret: the lists
    // of the layers add up and do not replace one another.
    const Settings s = Make(kDefaults,
                            "secret_keys = [\"tuning.name\"]\n[ids]\napp = \"user-app-secret\"\n"
                            "[tuning]\nname = \"user-name-secret\"\n");
    // Getters return the real value even for a secret key. Masking applies to Printable and to the
    // log.
    EXPECT_EQ(s.GetString("ids.app"), "env-app-secret");
    EXPECT_EQ(s.GetString("tuning.name"), "user-name-secret");
    EXPECT_EQ(s.Printable("ids.app"), "<secret>");
    EXPECT_EQ(s.Printable("tuning.name"), "<secret>");  // the user file may add secrets
    EXPECT_EQ(s.Printable("tuning.count"), "3");
    EXPECT_TRUE(log.Contains("ids.app"));  // the override is announced, its value is not
    // Both override values in the files and the one in the environment end in "-secret", so a
    // single search finds them all. The shipped default has no such ending and is searched for by
    // itself.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("-secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("default-app"), std::string::npos) << line.text;
    }
}

TEST_F(SettingsTest, BrokenOrMissingFilesLeaveTheOtherLayersWorking) {
    {
        LogCapture log;
        // One syntax error drops the whole user layer, so count falls back to the default 3 and
        // not to a partly read 5.
        const Settings s = Make(kDefaults, "[tuning\ncount = = 5\n");
        EXPECT_EQ(s.GetInt("tuning.count", -1), 3);
        EXPECT_TRUE(log.ContainsError("user.toml"));
    }
    {
        LogCapture log;
        // Neither a user file nor an environment function is set here, so Settings must cope with
        // both being empty and return the caller's 12.
        Settings::Sources sources;
        sources.defaultsFile = "/nonexistent/settings.toml";
        const Settings s(sources);
        EXPECT_EQ(s.GetInt("tuning.count", 12), 12);
        EXPECT_TRUE(log.ContainsError("no usable defaults"));
    }
}

// Each refused file must be named in the log by its full path, and the lookup must still reach the
// default of 3. The size handed to the helper, 64u << 20, is 67108864 bytes.
TEST_F(SettingsTest, SpecialOrHugeUserFileIsRefusedAndTheDefaultsApply) {
    for (const auto& file : testing_support::MakeHostileFiles(Root(), "settings", ".toml", 64u << 20)) {
        SCOPED_TRACE(file.name);
        LogCapture log;
        Settings::Sources sources;
        sources.defaultsFile = Write("defaults.toml", kDefaults);
        sources.userFile = file.path;
        const Settings s(sources);
        EXPECT_EQ(s.GetInt("tuning.count", -1), 3);
        EXPECT_TRUE(log.ContainsError(file.path.string()));
    }
}

std::string Repeat(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// The bound counts the parts of a key: "a" plus 16 repeats makes 17 parts and passes, 18 is
// refused. Dots and brackets inside strings and comments must not count, which is why that row
// holds a thousand of each. Letters outside ASCII are accepted in comments but not in strings.
TEST(SettingsTextTest, DeepKeysAndNestingAreRefusedBeforeParsing) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"dotted key of 100 000 parts", "a" + Repeat(".a", 100000) + " = 1\n", false},
        {"table header of 100 000 parts", "[a" + Repeat(".a", 100000) + "]\nb = 1\n", false},
        {"inline tables 100 000 deep", "a = " + Repeat("{b = ", 100000) + "1" + Repeat("}", 100000), false},
        {"arrays 100 000 deep", "a = " + Repeat("[", 100000) + "1" + Repeat("]", 100000), false},
        {"dotted key at the bound", "a" + Repeat(".a", 16) + " = 1\n", true},
        {"dotted key past the bound", "a" + Repeat(".a", 17) + " = 1\n", false},
        {"dots and brackets in strings and comments",
         "s = \"" + Repeat(".[{", 1000) + "\"\nt = '" + Repeat(".[", 1000) + "'\nm = \"\"\"\n" +
             Repeat(".[\\\"", 1000) + "\"\"\"\n# " + Repeat(".[", 1000) + "\n",
         true},
        {"floats and dates", "f = [1.5, 2.25, 3.125]\nd = 1979-05-27T07:32:00.999Z\n", true},
        // The parser reaches undefined behaviour on some letters outside ASCII where a key may stand.
        {"letter outside ASCII as a key", "\xc9\x9b = 1\n", false},
        {"letter outside ASCII after a value", "a = 1 \xc3\xa9\n", false},
        {"letter outside ASCII in a string", "s = \"\xc3\xa9\"\n", false},
        {"letter outside ASCII in a string after a bad value", "s = -&\"2\xd1\x81\"\n", false},
        {"letters outside ASCII in a comment", "# \xc9\x9b \xc3\xa9\na = 1\n", true},
        {"control character after a value", std::string("a = 12\x02\n", 8), false},
        {"string never closed", "a = \"open\nb = 2\n", false},
        {"tabs and line ends", "a = 1\t\r\nb = \"x\ty\"\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The marker follows every text, so it is found only when the whole text was accepted. A
        // row expected to pass must not leave a table header open, or the marker would be filed
        // under that table. The newline in front of it ends a trailing comment.
        const Settings s = Settings::FromText(c.text + "\nmarker = 7\n", "test.toml");
        EXPECT_EQ(s.Has("marker"), c.accepted);
        EXPECT_EQ(log.ContainsError("cannot read test.toml"), !c.accepted);
    }
}

TEST(SettingsTextTest, LongValuesAndKeysReachTheLogOnlyAsExcerpts) {
    LogCapture log;
    const std::string longKey(5000, 'k');
    // The long key holds an array, a type Settings does not support, so the error about it has to
    // mention the key and is tempted to print all 5000 characters.
    const Settings s = Settings::FromText(
        "[t]\nname = \"" + std::string(5000, 'v') + "\"\n" + longKey + " = [1]\n", "test.toml");
    EXPECT_EQ(s.GetString("t.name").size(), 5000u);
    // The getter returns the full value, while Printable keeps the first 40 characters and puts an
    // ellipsis inside the quotes.
    EXPECT_EQ(s.Printable("t.name"), "\"" + std::string(40, 'v') + "\u2026\"");
    EXPECT_TRUE(log.ContainsError("unsupported type"));
    for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 200);
}

// The dot and the underscores already in a key all end up as underscores, so a variable's name
// cannot be turned back into its key: device.mem_info_path and device_mem.info_path would share
// one.
TEST(SettingsEnvNameTest, UpperCasesSectionAndKey) {
    EXPECT_EQ(Settings::EnvName("ad_primary.banner_id"), "RIDGERIDER_AD_PRIMARY_BANNER_ID");
    EXPECT_EQ(Settings::EnvName("device.mem_info_path"), "RIDGERIDER_DEVICE_MEM_INFO_PATH");
}

// The shipped file: it parses, and every key the game reads has a default there, with each
// identifier marked secret.
TEST(ShippedSettingsTest, DefaultsCoverEveryKeyAndMarkEveryIdentifierSecret) {
    // Only the defaults file is set, so a key found below must come from that file and cannot be
    // supplied by a user file or a variable.
    Settings::Sources sources;
    sources.defaultsFile = std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "settings.toml";
    LogCapture log;
    const Settings s(sources);
    EXPECT_FALSE(log.ContainsError("Settings"));
    // An identifier added to the shipped file belongs in this list too, as the test cannot notice
    // one that is missing here.
    const char* identifiers[] = {
        "ad_primary.app_id",
        "ad_primary.app_open_id",
        "ad_primary.banner_id",
        "ad_primary.medium_banner_id",
        "ad_primary.interstitial_id",
        "ad_primary.rewarded_id",
        "ad_primary.test_banner_id",
        "ad_primary.test_interstitial_id",
        "ad_primary.test_rewarded_id",
        "ad_primary.test_app_open_id",
        "ad_primary.consent_test_device",
        "ad_second.game_id",
        "ad_second.interstitial_placement",
        "ad_second.rewarded_placement",
    };
    for (const char* key : identifiers) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(s.Has(key));
        EXPECT_TRUE(s.IsSecret(key));
    }
    const char* tuning[] = {"ads.test_mode", "ad_primary.request_keyword", "ad_simulation.seed",
                            "device.mem_info_path"};
    for (const char* key : tuning) EXPECT_TRUE(s.Has(key)) << key;
    // Both simulated networks need the same nine keys, so 18 combinations are checked, and the
    // message names the section and key that failed.
    for (const char* section : {"ad_sim_primary", "ad_sim_second"}) {
        for (const char* key :
             {"name", "fill_rate", "load_error_rate", "show_failure_rate", "min_load_seconds",
              "max_load_seconds", "reward_seconds", "close_delay_seconds", "complete_seconds"}) {
            EXPECT_TRUE(s.Has(std::string(section) + "." + key)) << section << "." << key;
        }
    }
    // Has would also accept a key with an empty value, so this identifier is checked for content
    // as well.
    EXPECT_FALSE(s.GetString("ad_primary.test_interstitial_id").empty());
    EXPECT_EQ(s.GetString("device.mem_info_path"), "/proc/meminfo");
}

}  // namespace
}  // namespace engine
