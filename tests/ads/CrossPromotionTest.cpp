// Cross-promotion against the loopback server: the list request, the picture downloads in server
// order with their retries and skips, the lists by type and priority, the slots' rotation, taps and
// events, and the refusals (no token, hostile links, bad data, huge pictures) with nothing leaked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/CrossPromitionAD.h"
#include "ads/UTM_Class.h"
#include "ads/UTM_Handler.h"
#include "audio/AudioListener.h"
#include "core/Services.h"
#include "core/Time.h"
#include "sdk/AnalyticsSdk.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Settings.h"
#include "services/WebRequest.h"
#include "storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace UTM {
namespace {

using Route = testing_support::LoopbackServer::Route;
using Misbehaviour = testing_support::LoopbackServer::Behaviour;

// Made up for the tests: the shape of a real token, no account's.
const std::string kToken = "4|Zq8Lw2Vx7Nc5Tb1Rm9Hk3Gj6Fd4Sa0Pe2Yu8Io5K";
// UseSettings hands this prefix to the code under test as store_app_details, and the tap test
// rebuilds its expected address from the same constant, so the two can't drift apart.
constexpr const char* kDetails = "https://play.google.com/store/apps/details?id=";

// Each test gets its own loopback server, a memory file with room to spare and settings holding a
// well-formed token. From there tests go one of two ways: they serve a list and pictures and run
// frames until the downloads finish, or they assign UTM_Handler's static lists directly and look
// at the slots alone. Those static lists are the link between the two halves: the fetch fills them
// and the slots read them.
class CrossPromotionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The server has to exist before UseSettings runs, since its address is written into the
        // settings text.
        server = std::make_unique<testing_support::LoopbackServer>();
        // The memory check reads this file in place of the machine's own figures, so the outcome
        // doesn't depend on where the tests run. 2000000 kB is about 1953 MB available, well above
        // the 400 MB that the low-memory case expects to be refused.
        const auto memInfo = engine::Services::Get<engine::DataFolder>().Root() / "meminfo";
        std::ofstream(memInfo) << "MemTotal: 8000000 kB\nMemAvailable: 2000000 kB\n";
        engine::Services::Get<engine::Device>().memInfoPath = memInfo;
        UseSettings("token_harrowin = \"" + kToken + "\"\n");
        auto& web = engine::Services::Get<engine::WebClient>();
        // Short limits make a stalled transfer fail within about two seconds, inside the ten that
        // RunUntil allows.
        web.limits.totalTimeoutMs = 2000;
        web.limits.lowSpeedSeconds = 1;
    }

    // Replaces the whole Settings service, so a second call drops the token that SetUp installed.
    // The caller's lines go at the very end of the text because they must fall under
    // [cross_promotion]; an empty string leaves that table with no token at all.
    void UseSettings(const std::string& crossPromotion) {
        const std::string text =
            "secret_keys = [\"cross_promotion.token_harrowin\"]\n[links]\nstore_app_details = \"" +
            std::string(kDetails) + "\"\nstore_app_scheme = \"market\"\n[cross_promotion]\nserver = \"" +
            server->Url("") + "\"\n" + crossPromotion;
        engine::Services::Provide(
            std::make_unique<engine::Settings>(engine::Settings::FromText(text, "test")));
    }

    /// The persistent promotion object, as the home scene has it.
    UTM_Handler& BuildPromotions(User_Account account = User_Account::Harrowin) {
        // The fields are set inside the build callback so that they are in place before the
        // components start. Setting the account on the returned handler's object would risk the
        // fetch having begun with the default one.
        engine::GameObject& root = runtime().Instantiate(engine::Template{
            "UTM", [account](engine::GameObject& o) {
                auto& fetch = o.AddComponent<UTM_Class>();
                fetch.userAccount = account;
                fetch.debugLog = true;
                o.AddComponent<UTM_Handler>();
                // The full-screen child starts inactive and is found by this name; showing a
                // promotion means activating it.
                engine::GameObject::Create(std::string(UTM_Handler::kInterstitialObject), &o.transform())
                    .SetActive(false);
            }});
        return *root.GetComponent<UTM_Handler>();
    }

    // By the time this returns, the slot has already chosen its entry and put up its picture, with
    // no frame run in between. The list for its type must therefore be assigned before the call,
    // and type, screen and default address are set in the build callback rather than afterwards.
    CrossPromitionAD& BuildSlot(UTM_Type type, Screen_Name screen, std::string defaultURL = "") {
        engine::GameObject& root =
            runtime().Instantiate(engine::Template{"Slot", [&](engine::GameObject& o) {
                                                       // This picture marks a slot that found nothing to
                                                       // show: it is still there if no entry replaced it.
                                                       o.AddComponent<engine::Image>().sprite =
                                                           engine::Sprite{"authored"};
                                                       o.AddComponent<engine::Button>();
                                                       auto& slot = o.AddComponent<CrossPromitionAD>();
                                                       slot.type = type;
                                                       slot.screenName = screen;
                                                       slot.defaultURL = std::move(defaultURL);
                                                   }});
        return *root.GetComponent<CrossPromitionAD>();
    }

    /// Runs frames (real time passing for the network) until `done` or ten seconds of real time.
    void RunUntil(const std::function<bool()>& done) {
        // Running out of time is not reported here. The loop just ends, and the caller's own
        // expectations fail, so each use needs a check after it that the awaited state was
        // reached.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // A frame moves the game clock, which the one-second retry waits follow, while the
            // sleep gives the server real time to answer. Without the sleep, thousands of game
            // frames could pass during one transfer.
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // The same event name can be recorded for two services, so the service is part of the match.
    // Requests and downloads are expected under both, impressions and taps under the SDK alone.
    static std::vector<engine::AnalyticsSink::Event> Events(std::string_view name, std::string_view service) {
        std::vector<engine::AnalyticsSink::Event> found;
        for (auto& e : engine::Services::Get<engine::AnalyticsSink>().Events())
            if (e.name == name && e.service == service) found.push_back(e);
        return found;
    }
    // Looks at the SDK's events and ignores the engine's own analytics.
    static bool Sent(std::string_view name) {
        return !Events(name, engine::AnalyticsSdk::kServiceName).empty();
    }

    // Keeps the order in which the server recorded the requests, repeats included, so it can prove
    // both sequence and number of retries.
    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : server->Requests()) paths.push_back(r.path);
        return paths;
    }

    // A list that doesn't exist and an empty one both come back as no titles. Where the difference
    // matters, a test asks GetList itself and compares with nullptr.
    static std::vector<std::string> Titles(UTM_Type type) {
        std::vector<std::string> titles;
        if (const ImageList* list = UTM_Handler::GetList(type))
            for (const ImageData& d : *list) titles.push_back(d.title);
        return titles;
    }

    // Builds a finished entry with its sprite already in place, for tests that skip the download.
    // The sprite's name carries the title, so Entry("A", ...) is recognised on a slot as
    // "sprite_A".
    static ImageData Entry(std::string title, std::vector<std::string> screens, int duration = 5) {
        ImageData d;
        d.title = title;
        d.link = "com.maker." + title;
        d.screen = std::move(screens);
        d.duration = duration;
        d.sprite = engine::Sprite{"sprite_" + title};
        return d;
    }

    // The same idea as one JSON object for the server's list, with the file as a full loopback
    // address. Nothing is escaped, so titles, files and types must not contain quotes or
    // backslashes.
    std::string Entry(const std::string& title, const std::string& file, const std::string& type,
                      int priority) {
        return "{\"priority\":" + std::to_string(priority) + ",\"title\":\"" + title + "\",\"file\":\"" +
               server->Url(file) + "\",\"link\":\"com.maker." + title + "\",\"type\":\"" + type +
               "\",\"screen\":[\"MainMenu\"],\"duration\":4}";
    }

    // SetUp replaces it, so tests that call TearDown and SetUp per case start with no routes and
    // no recorded requests.
    std::unique_ptr<testing_support::LoopbackServer> server;
};

TEST_F(CrossPromotionTest, ListAndPicturesArriveInServerOrderSortedByPriorityPerType) {
    // Flag's type "banner" is the unknown one and lands among the icons, where priority 0 puts it
    // ahead of Hill (1) and Race (2), though it was downloaded after them. /gone.png has no route
    // on purpose.
    server->Serve(
        "/api/getAds",
        "{\"UTM_Data\":[" + Entry("Race", "/a.png", "icon", 2) + "," + Entry("Hill", "/b.png", "icon", 1) +
            "," + Entry("Flag", "/c.png", "banner", 0) + "," + Entry("Huge", "/huge.png", "native", 0) + "," +
            Entry("Gone", "/gone.png", "native", 0) + "," + Entry("Dune", "/d.png", "native", 3) + "]}");
    for (const char* path : {"/a.png", "/b.png", "/c.png", "/d.png"})
        server->Serve(path, testing_support::PngPicture(8, 4, 200, 40, 40), "image/png");
    // A small file whose header claims 40000 by 40000, or 1.6 billion pixels. It has to be refused
    // from the claimed size, before memory for the pixels is set aside.
    server->Serve("/huge.png", testing_support::PngClaimingSize(40000, 40000), "image/png");

    engine::LogCapture log;
    BuildPromotions();
    // Seven requests are the list plus six pictures. Dune is last in server order and the one
    // native entry that can load, so its arrival means the earlier five are settled.
    RunUntil([&] { return Titles(UTM_Type::native).size() == 1 && RequestedPaths().size() == 7; });
    Frames(2);

    // Each path appears once: a picture the server answers for but that can't be used is skipped
    // without retries, unlike a refused connection.
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/api/getAds", "/a.png", "/b.png", "/c.png",
                                                          "/huge.png", "/gone.png", "/d.png"}));
    EXPECT_EQ(Titles(UTM_Type::icon), (std::vector<std::string>{"Flag", "Hill", "Race"}))
        << "an unknown type string is an icon; each list sorted by priority";
    EXPECT_EQ(Titles(UTM_Type::native), (std::vector<std::string>{"Dune"})) << "refused pictures are skipped";
    EXPECT_EQ(UTM_Handler::GetList(UTM_Type::interstitial), nullptr);
    const ImageData& flag = UTM_Handler::GetList(UTM_Type::icon)->front();
    EXPECT_EQ(flag.typeOf, UTM_Type::icon);
    // The size comes from the 8 by 4 picture served, which shows that the sprite was made from the
    // download.
    EXPECT_EQ(flag.sprite.size, (engine::Vector2{8.0f, 4.0f}));

    const auto request = server->Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body,
              "package=" + engine::Services::Get<engine::Device>().identifier + "&header=0&utm_format=1");
    EXPECT_EQ(request.headers.at("authorization"), "Bearer " + kToken);
    for (const std::string_view service :
         {engine::AnalyticsSdk::kServiceName, engine::EngineAnalytics::kServiceName}) {
        EXPECT_EQ(Events("UTM_ServerRequest_Send", service).size(), 1u);
        EXPECT_EQ(Events("UTM_ServerRequest_Successful", service).size(), 1u);
        // Six sends, one for each entry, against four successes: /huge.png and /gone.png account
        // for the difference.
        EXPECT_EQ(Events("UTM_TextureRequest_Send", service).size(), 6u);
        EXPECT_EQ(Events("UTM_TextureRequest_Successful", service).size(), 4u);
    }
    // BuildPromotions turns debugLog on, so this searches the fuller log for the token.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
}

TEST_F(CrossPromotionTest, UnreachableServerIsTriedFiveMoreTimesASecondApartThenReported) {
    server->Set("/api/getAds", Route{Misbehaviour::Refuse});
    engine::LogCapture log;
    BuildPromotions();
    RunUntil([] { return Sent("UTM_ServerRequest_Error"); });
    // Read before the extra three seconds below, which are there to show that no seventh request
    // follows the report.
    const double reportedAt = runtime().clock().time;
    Seconds(3.0);

    EXPECT_EQ(RequestedPaths().size(), 6u) << "one request and five retries";
    // One second before the first request and one before each of five retries gives 1 + 5 = 6.0
    // seconds of game time at the least.
    EXPECT_GE(reportedAt, 6.0) << "a second before the first request and between the retries";
    for (const std::string_view service :
         {engine::AnalyticsSdk::kServiceName, engine::EngineAnalytics::kServiceName}) {
        EXPECT_EQ(Events("UTM_ServerRequest_Send", service).size(), 6u);
        const auto errors = Events("UTM_ServerRequest_Error", service);
        // The error is reported once, after the last retry, and not once per attempt.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].params.value("error", "").empty());
    }
    EXPECT_FALSE(Sent("UTM_ServerRequest_Successful"));
    EXPECT_TRUE(log.ContainsError("UTM Log: Network Connection Error (retry - 5 time(s)). Error: "));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
}

TEST_F(CrossPromotionTest, PictureThatNeverArrivesIsSkippedAfterFiveRetriesAndTheNextStillComes) {
    server->Serve("/api/getAds", "{\"UTM_Data\":[" + Entry("Lost", "/lost.png", "icon", 0) + "," +
                                     Entry("Kept", "/kept.png", "icon", 0) + "]}");
    server->Set("/lost.png", Route{Misbehaviour::Refuse});
    server->Serve("/kept.png", testing_support::PngPicture(4, 4, 0, 90, 200), "image/png");
    BuildPromotions();
    // Kept comes second in the list, so it can arrive only if giving up on Lost lets the queue
    // move on. Otherwise this wait runs out and the title check below fails.
    RunUntil([] { return !Titles(UTM_Type::icon).empty(); });

    EXPECT_EQ(Titles(UTM_Type::icon), std::vector<std::string>{"Kept"});
    const auto errors = Events("UTM_TextureRequest_Error", engine::EngineAnalytics::kServiceName);
    ASSERT_EQ(errors.size(), 1u);
    const auto paths = RequestedPaths();
    // One request and five retries, the same count as for the list.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/lost.png"), 6);
}

TEST_F(CrossPromotionTest, DataTheServerGetsWrongIsReportedAndNothingIsFetched) {
    // The brackets match, so this is well-formed JSON and has to be turned down for its depth of
    // 200, not for a syntax error.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::vector<std::pair<const char*, std::string>> bodies{
        {"not JSON", "<html>oops</html>"},
        {"an array", "[1,2]"},
        {"UTM_Data not a list", "{\"UTM_Data\":5}"},
        {"a priority as text", "{\"UTM_Data\":[{\"priority\":\"high\"}]}"},
        {"screens not text", "{\"UTM_Data\":[{\"screen\":[1]}]}"},
        {"nested too deep", deep},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        // The test framework has already run SetUp once and will run TearDown after the body, so
        // this order keeps the calls paired. The new server also makes the request count below
        // start from zero for each body.
        TearDown();
        SetUp();
        server->Serve("/api/getAds", body);
        engine::LogCapture log;
        BuildPromotions();
        RunUntil([] { return Sent("UTM_ServerRequest_DataInvalid"); });
        EXPECT_TRUE(Sent("UTM_ServerRequest_DataInvalid"));
        EXPECT_FALSE(Sent("UTM_ServerRequest_Successful"));
        EXPECT_TRUE(log.ContainsError("UTM Log: Issue in Data From Server Side."));
        // An answer that arrives but makes no sense is not asked for again, unlike a connection
        // that fails.
        EXPECT_EQ(RequestedPaths().size(), 1u);
    }
}

TEST_F(CrossPromotionTest, WithoutAUsableTokenNoRequestIsSentAndOneReasonLogged) {
    struct Case {
        const char* name;
        std::string settings;
        User_Account account;
    };
    // In the second case a valid token exists but under another account's key, so it must not be
    // borrowed. The last case casts 7 to the account type, which has to end in a refusal even
    // though Harrowin's token is set.
    const Case cases[] = {
        {"unset", "", User_Account::Harrowin},
        {"another account's only", "token_quellix = \"" + kToken + "\"\n", User_Account::Vandrel},
        {"malformed", "token_harrowin = \"12345\"\n", User_Account::Harrowin},
        {"no such account", "token_harrowin = \"" + kToken + "\"\n", static_cast<User_Account>(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Has to follow SetUp, which installs a good token that would hide the case being tested.
        UseSettings(c.settings);
        engine::LogCapture log;
        BuildPromotions(c.account);
        // The first request would go out after about a second, so three seconds are enough to
        // notice one.
        Seconds(3.0);
        EXPECT_TRUE(server->Requests().empty());
        int reasons = 0;
        // The comparison adds 1 for each matching line, so a reason logged twice fails as surely
        // as one that is missing.
        for (const auto& line : log.Lines())
            reasons += line.text.find("no request sent") != std::string::npos;
        EXPECT_EQ(reasons, 1);
        EXPECT_FALSE(Sent("UTM_ServerRequest_Send"));
    }
}

TEST_F(CrossPromotionTest, OfflineOrLowOnMemoryAtStartNothingIsAskedFor) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* line;
    };
    const Case cases[] = {
        {"offline",
         [] {
             engine::Services::Get<engine::Device>().reachability =
                 engine::Device::Reachability::NotReachable;
         },
         "UTM Log: Internet Not Available."},
        {"400 MB free",
         [] {
             // Opening the file this way empties it first, leaving this one line. 409600 kB / 1024
             // is exactly 400 MB.
             std::ofstream(engine::Services::Get<engine::Device>().memInfoPath)
                 << "MemAvailable: 409600 kB\n";
         },
         "UTM Log: Not Enough Memory Available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The list is there to be had, so an empty request log shows that the client held back.
        server->Serve("/api/getAds", "{\"UTM_Data\":[]}");
        // Must come after SetUp, which resets the memory file, and before BuildPromotions, since
        // the conditions are looked at on start.
        c.arrange();
        engine::LogCapture log;
        BuildPromotions();
        Seconds(2.0);
        EXPECT_TRUE(server->Requests().empty());
        EXPECT_TRUE(log.ContainsError(c.line));
    }
}

TEST_F(CrossPromotionTest, NativeSlotPassesOverEntriesForOtherScreensToTheThird) {
    BuildPromotions();
    UTM_Handler::nativeList = std::make_shared<ImageList>(ImageList{
        Entry("A", {"Garage"}), Entry("B", {"Store", "FailPanel"}), Entry("C", {"Garage", "MainMenu"}, 7)});
    CrossPromitionAD& slot = BuildSlot(UTM_Type::native, Screen_Name::MainMenu);

    EXPECT_EQ(slot.image->sprite.name, "sprite_C");
    // The index is shared by the class, not kept per slot, and is left one past the entry shown: A
    // at 0 and B at 1 are passed over, C at 2 is taken, and 3 remains.
    EXPECT_EQ(static_cast<int>(CrossPromitionAD::nativeIndex), 3);
    // The shown entry's duration becomes the slot's waiting time, here C's 7 in place of the
    // helper's default 5.
    EXPECT_FLOAT_EQ(slot.calculatingTime, 7.0f);
    EXPECT_EQ(Events("C_MainMenu_native", engine::AnalyticsSdk::kServiceName).size(), 1u);
    EXPECT_TRUE(Events("C_MainMenu_native", engine::EngineAnalytics::kServiceName).empty())
        << "impressions are SDK only";
}

TEST_F(CrossPromotionTest, SlotRotatesThroughItsScreensEntriesForTheirDurations) {
    BuildPromotions();
    UTM_Handler::smartBannerList = std::make_shared<ImageList>(
        ImageList{Entry("A", {"PausePanel"}, 2), Entry("B", {"Garage"}, 2), Entry("C", {"PausePanel"}, 3)});
    CrossPromitionAD& slot = BuildSlot(UTM_Type::smartBanner, Screen_Name::PausePanel);
    // The waits add up to 1.0, 2.5, 5.5 and 7.5 seconds. A is up from 0 to 2, C from 2 to 5, A
    // again from 5 to 7 and C from 7 to 10, so each sample falls well inside a turn. B belongs to
    // another screen and takes no time.
    const struct {
        double after;
        const char* shown;
    } samples[] = {{1.0, "sprite_A"}, {1.5, "sprite_C"}, {3.0, "sprite_A"}, {2.0, "sprite_C"}};
    for (const auto& s : samples) {
        Seconds(s.after);
        EXPECT_EQ(slot.image->sprite.name, s.shown) << "after " << s.after << " more seconds";
    }
}

TEST_F(CrossPromotionTest, TapOnAnIconSlotOpensTheStorePageWithTheSlotsReferrer) {
    BuildPromotions();
    ImageData race = Entry("Race", {"MainMenu"});
    // The link brings its own referrer, which must be cut off and replaced. The expected address
    // below has a single referrer, naming product, slot type, screen and title.
    race.link = "com.example.game&referrer=utm_source=old";
    UTM_Handler::iconList = std::make_shared<ImageList>(ImageList{race});
    CrossPromitionAD& slot = BuildSlot(UTM_Type::icon, Screen_Name::MainMenu);

    slot.button->onClick.Invoke();
    const auto& opened = engine::Services::Get<engine::Device>().openedUrls;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), std::string(kDetails) + "com.example.game&referrer=utm_source=" +
                                 engine::Services::Get<engine::Device>().productName + "_icon_MainMenu_Race");
    // The impression and the tap share the name; the tap carries the click count.
    const auto events = Events("Race_MainMenu_icon", engine::AnalyticsSdk::kServiceName);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].params.contains("CTR"));
    EXPECT_EQ(events[1].params.value("CTR", ""), "1");
    EXPECT_TRUE(Events("Race_MainMenu_icon", engine::EngineAnalytics::kServiceName).empty());
}

TEST_F(CrossPromotionTest, SlotWithNothingForItsScreenKeepsItsPictureAndOpensTheDefault) {
    BuildPromotions();
    UTM_Handler::iconList = std::make_shared<ImageList>(ImageList{Entry("A", {"Garage"})});
    // The default address already has a query, so the referrer is joined with "&", and "Default"
    // stands where an entry's title would.
    CrossPromitionAD& slot =
        BuildSlot(UTM_Type::icon, Screen_Name::FailPanel, "https://play.google.com/store/apps/dev?id=Maker");
    EXPECT_EQ(slot.image->sprite.name, "authored");
    EXPECT_FLOAT_EQ(slot.calculatingTime, slot.defaultTime);
    slot.button->onClick.Invoke();
    const auto& opened = engine::Services::Get<engine::Device>().openedUrls;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/dev?id=Maker&referrer=utm_source=" +
                                 engine::Services::Get<engine::Device>().productName +
                                 "_icon_FailPanel_Default");
}

TEST_F(CrossPromotionTest, HostileLinksAreLoggedAndNeverOpened) {
    BuildPromotions();
    CrossPromitionAD& slot = BuildSlot(UTM_Type::icon, Screen_Name::MainMenu);
    // Each link breaks a different rule: another host, plain http, a host that merely begins or
    // seems to begin with the store's name, a login or port in the address, schemes other than the
    // store's, and line breaks.
    const char* hostile[] = {
        "https://evil.example/phish",
        "http://play.google.com/store/apps/details?id=com.a",
        "https://play.google.com.evil.example/store",
        "https://play.google.com@evil.example/",
        "https://user:pw@play.google.com/store",
        "https://play.google.com:8443/store",
        "javascript:alert(document.cookie)",
        "file:///etc/passwd",
        "intent://details#Intent;scheme=market;end",
        "data:text/html,<script>alert(1)</script>",
        "https://play.google.com/store\r\nSet-Cookie: x",
        "com.evil\n.example",
    };
    for (const char* link : hostile) {
        // A new capture for each link, so one refusal's log line can't pass for the next one's.
        engine::LogCapture log;
        slot.ButtonClickOpenURL(link, "Race");
        EXPECT_TRUE(log.ContainsError("refused to open")) << link;
    }
    // Checked once after the loop, which covers the whole set, since opened addresses pile up in
    // this list.
    EXPECT_TRUE(engine::Services::Get<engine::Device>().openedUrls.empty());
}

TEST_F(CrossPromotionTest, FullScreenPromotionHoldsTheGameAndGivesItBack) {
    UTM_Handler& handler = BuildPromotions();
    engine::GameObject* screen = &handler.transform().Find(UTM_Handler::kInterstitialObject)->gameObject();
    handler.ShowInterstitialUTM();
    EXPECT_FALSE(screen->activeSelf()) << "nothing loaded, nothing shown";

    // The entry names no screens and is still shown, so the full-screen promotion isn't chosen by
    // screen as the slots' entries are.
    UTM_Handler::interstitialList = std::make_shared<ImageList>(ImageList{Entry("Full", {})});
    // Half speed rather than 1, so that restoring the saved scale can be told apart from simply
    // setting it back to normal.
    engine::Time::SetTimeScale(0.5f);
    handler.ShowInterstitialUTM();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause());

    // False means the application is resuming. The close it triggers must undo both the stopped
    // time and the paused sound.
    handler.OnApplicationPause(false);
    EXPECT_FALSE(screen->activeSelf()) << "coming back from the background closes it";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

}  // namespace
}  // namespace UTM
