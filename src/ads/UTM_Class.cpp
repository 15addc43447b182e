/*
 * Fetches the promotion list from the server and hands it to the UTM_Handler on the same object.
 * Start runs Begin, which waits, checks connection and memory, and then starts the fetch routine.
 * That routine needs a server and a well-formed token, retries connection errors for as long as
 * the handler agrees, and parses the reply strictly before passing it on. The id of the running
 * fetch is kept in a member, where 0 means none, so that OnDisable can stop it.
 */
#include "ads/UTM_Class.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "ads/UTM_Handler.h"
#include "core/RoutineScheduler.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Settings.h"
#include "services/WebRequest.h"
#include "storage/Json.h"

namespace UTM {

namespace {

constexpr std::string_view kFetchRoutine = "FetchingUTMDataFromServer";
constexpr std::size_t kTokenLetters = 40;

// Pairs the server's spelling with the one used in the code, which can differ: "native_video"
// arrives for what TypeName reports as "videoNative".
struct TypeEntry {
    std::string_view serverName;
    UTM_Type type;
    std::string_view name;
};
constexpr std::array<TypeEntry, 6> kTypes{{
    {"icon", UTM_Type::icon, "icon"},
    {"smartbanner", UTM_Type::smartBanner, "smartBanner"},
    {"native", UTM_Type::native, "native"},
    {"interstitial", UTM_Type::interstitial, "interstitial"},
    {"native_video", UTM_Type::videoNative, "videoNative"},
    {"video", UTM_Type::videoFullScreen, "videoFullScreen"},
}};

// ScreenName indexes this array with the enum's numeric value, so the order here must follow
// Screen_Name.
constexpr std::array<std::string_view, 14> kScreenNames{
    "MainMenu",      "ModeSelection", "SubModeSelection", "LevelSelection", "CompletePanel",
    "FailPanel",     "QuitPanel",     "PausePanel",       "SettingPanel",   "Store",
    "PlayerProfile", "LoadingScreen", "Garage",           "DailyTask"};

/// A digit, a vertical bar and 40 letters and digits.
bool IsWellFormedToken(std::string_view token) {
    // The cast matters because isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // The length test, 42 characters in total, comes first so that the indexing after it stays in
    // range.
    return token.size() == kTokenLetters + 2 && std::isdigit(static_cast<unsigned char>(token[0])) &&
           token[1] == '|' && std::all_of(token.begin() + 2, token.end(), alnum);
}

// An absent member leaves the default in place, while one of the wrong type throws. A present null
// or a 1.5 is therefore an error here, not a missing value.
void ReadMember(const engine::Json& item, const char* key, int& into) {
    const auto it = item.find(key);
    if (it == item.end()) return;
    if (!it->is_number_integer())
        throw std::runtime_error(std::string("member ") + key + " is not an integer");
    into = it->get<int>();
}

void ReadMember(const engine::Json& item, const char* key, std::string& into) {
    const auto it = item.find(key);
    if (it == item.end()) return;
    if (!it->is_string()) throw std::runtime_error(std::string("member ") + key + " is not a string");
    into = it->get<std::string>();
}

void ReadMember(const engine::Json& item, const char* key, std::vector<std::string>& into) {
    const auto it = item.find(key);
    if (it == item.end()) return;
    if (!it->is_array()) throw std::runtime_error(std::string("member ") + key + " is not an array");
    for (const auto& value : *it) {
        if (!value.is_string())
            throw std::runtime_error(std::string("member ") + key + " holds a non-string");
        into.push_back(value.get<std::string>());
    }
}

}  // namespace

// The match is exact and case-sensitive, and an unknown name falls back to icon: "smartbanner"
// gives smartBanner, but "smartBanner" gives icon.
UTM_Type TypeFromString(std::string_view type) {
    for (const TypeEntry& entry : kTypes)
        if (entry.serverName == type) return entry.type;
    return UTM_Type::icon;
}

std::string_view TypeName(UTM_Type type) {
    for (const TypeEntry& entry : kTypes)
        if (entry.type == type) return entry.name;
    return "icon";
}

std::string_view ScreenName(Screen_Name screen) {
    // A negative value turns into a huge index, so the one comparison below covers both ends and
    // yields an empty name.
    const auto index = static_cast<std::size_t>(screen);
    return index < kScreenNames.size() ? kScreenNames[index] : std::string_view{};
}

// The list is taken whole or not at all: one malformed entry throws and discards the entries
// already read. An object without UTM_Data is valid and gives an empty list.
UTM_Obj_Class ReadPromotionList(std::string_view text) {
    std::string error;
    const std::optional<engine::Json> json = engine::ParseJson(text, &error);
    if (!json) throw std::runtime_error("not JSON: " + error);
    if (!json->is_object()) throw std::runtime_error("not an object");
    UTM_Obj_Class list;
    const auto data = json->find("UTM_Data");
    if (data == json->end()) return list;
    if (!data->is_array()) throw std::runtime_error("UTM_Data is not an array");
    for (const engine::Json& item : *data) {
        if (!item.is_object()) throw std::runtime_error("an entry is not an object");
        Variables entry;
        ReadMember(item, "priority", entry.priority);
        ReadMember(item, "title", entry.title);
        ReadMember(item, "file", entry.file);
        ReadMember(item, "link", entry.link);
        ReadMember(item, "type", entry.type);
        ReadMember(item, "screen", entry.screen);
        ReadMember(item, "duration", entry.duration);
        list.UTM_Data.push_back(std::move(entry));
    }
    return list;
}

std::string_view UTM_Class::TokenKey(User_Account account) {
    switch (account) {
        case User_Account::Harrowin:
            return "cross_promotion.token_harrowin";
        case User_Account::Quellix:
            return "cross_promotion.token_quellix";
        case User_Account::Vandrel:
            return "cross_promotion.token_vandrel";
    }
    return {};
}

// Returns the Authorization header value, or nothing with the cause written to reason, which may
// be null. Reason is left untouched on success.
std::optional<std::string> UTM_Class::BearerFor(User_Account account, std::string* reason) {
    const std::string_view key = TokenKey(account);
    const std::string token =
        key.empty() ? std::string() : engine::Services::Get<engine::Settings>().GetString(key);
    if (token.empty()) {
        if (reason) *reason = key.empty() ? "no account selected" : "no token set (" + std::string(key) + ")";
        return std::nullopt;
    }
    if (!IsWellFormedToken(token)) {
        if (reason)
            *reason = "the token in " + std::string(key) + " is not a digit, '|' and 40 letters and digits";
        return std::nullopt;
    }
    return "Bearer " + token;
}

void UTM_Class::Start() {
    if (fetchedThisRun) return;
    // Set before anything is sent, so a failed attempt is not repeated by a later Start while the
    // flag stays set.
    fetchedThisRun = true;
    StartCoroutine("Begin", Begin());
}

void UTM_Class::OnDisable() {
    if (refrence_FetchingUTMDataFromServer != 0) StopCoroutine(refrence_FetchingUTMDataFromServer);
    refrence_FetchingUTMDataFromServer = 0;
}

engine::Routine UTM_Class::Begin() {
    co_await engine::Wait(delayOneSecond);
    // The handler is looked up after the wait and tested here because the fetch routine uses it
    // without a null check.
    UTM_Handler* handler = GetComponent<UTM_Handler>();
    if (!handler) {
        engine::Log::Error("cross-promotion: no UTM_Handler beside UTM_Class; nothing fetched");
        co_return;
    }
    if (UTM_Handler::IsNoInternet()) {
        handler->ShowDebugLog("Internet Not Available.", DebugType::LogError);
        co_return;
    }
    if (handler->IsLowMemory()) {
        handler->ShowDebugLog("Not Enough Memory Available.", DebugType::LogError);
        co_return;
    }
    // Stops an earlier fetch first, so that two never run under the one stored id.
    if (refrence_FetchingUTMDataFromServer != 0) StopCoroutine(refrence_FetchingUTMDataFromServer);
    const engine::RoutineId id = StartCoroutine(kFetchRoutine, FetchingUTMDataFromServer());
    // A fetch that ended at once (no token) has already cleared the reference.
    refrence_FetchingUTMDataFromServer =
        engine::Runtime::Current().routines().IsRunning(*this, kFetchRoutine) ? id : 0;
}

engine::Routine UTM_Class::FetchingUTMDataFromServer() {
    UTM_Handler* handler = GetComponent<UTM_Handler>();
    const auto& settings = engine::Services::Get<engine::Settings>();
    const std::string server = settings.GetString(kServerKey);
    std::string reason;
    const std::optional<std::string> bearer = BearerFor(userAccount, &reason);
    // Replaces any token message, so when both settings are missing the log names the server.
    if (server.empty()) reason = "no server set (" + std::string(kServerKey) + ")";
    if (server.empty() || !bearer) {
        engine::Log::Info("cross-promotion: no request sent: {}", reason);
        refrence_FetchingUTMDataFromServer = 0;
        co_return;
    }
    const std::vector<engine::FormField> fields{
        {"package", engine::Services::Get<engine::Device>().identifier},
        {"header", "0"},
        {"utm_format", "1"}};
    // Failures counts the attempt in progress: the first connection error is reported as 1, the
    // next as 2. Only connection errors loop; every other path leaves through a break.
    for (int failures = 1;; ++failures) {
        handler->AnalyticsSent("UTM_ServerRequest_Send", false);
        auto request = engine::Services::Get<engine::WebClient>().PostForm(
            server + std::string(kAdListPath), fields, {{"Authorization", *bearer}});
        co_await engine::AwaitResponse(request);
        if (request->result == engine::WebRequest::Result::ConnectionError) {
            // The handler decides from the count whether to try again. When it declines, the error
            // is sent to analytics and the fetch ends.
            if (handler->LogConnectionError(failures, request->error)) {
                co_await engine::Wait(delayOneSecond);
                continue;
            }
            handler->AnalyticsSent("UTM_ServerRequest_Error", {{"error", request->error}}, false);
            break;
        }
        // Any result other than a connection error reaches the parser, so an error page that is
        // not JSON is reported as invalid data. Exceptions thrown by the handler while it takes
        // the list are caught here as well.
        try {
            // Shared ownership of a constant list lets the handler hold it after this routine has
            // ended, without being able to change it.
            auto list = std::make_shared<const UTM_Obj_Class>(ReadPromotionList(request->body));
            handler->LoadAndAsignDataByRecursive(list, 0);
            handler->AnalyticsSent("UTM_ServerRequest_Successful", false);
        } catch (const std::exception& e) {
            engine::Log::Error("cross-promotion: the promotion list was refused: {}", e.what());
            handler->ShowDebugLog("Issue in Data From Server Side.", DebugType::LogError);
            handler->AnalyticsSent("UTM_ServerRequest_DataInvalid", false);
        }
        break;
    }
    // Each break ends up here, so the stored id does not outlast the fetch and OnDisable has
    // nothing stale to stop.
    refrence_FetchingUTMDataFromServer = 0;
}

}  // namespace UTM
