/*
 * Implements the device services for the desktop: it takes the RAM size from a memory information
 * file, hands accepted links to xdg-open, and keeps vibrations and toasts in plain fields.
 * ReadMemTotalKb parses the size-limited text that ReadMemInfo returns. OpenURL checks a link,
 * records it, and starts a launcher process only if launchBrowser is set. Started processes stay
 * in launchers_ until ReapLaunchers collects them, before the next launch or on destruction.
 */
#include "services/Device.h"

#include "services/Log.h"
#include "storage/BoundedFile.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <sstream>
#include <system_error>

extern char** environ;

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test must come first, since std::equal reads prefix.size() characters from
    // `text`. The casts keep tolower defined for bytes above 0x7f.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

/// The scheme prefix `url` starts with among the accepted ones, or an empty view.
std::string_view AcceptedScheme(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (StartsWithNoCase(url, scheme)) return scheme;
    }
    return {};
}

}  // namespace

Device::~Device() {
    ReapLaunchers();
}

void Device::Vibrate() {
    ++vibrateCount;
    Log::Info("device: vibrate");
}

std::optional<std::string> Device::ReadMemInfo() const {
    // /proc/meminfo is under 2 kB; a FIFO or a link to /dev/zero given in the settings is refused.
    constexpr std::size_t kMaxBytes = 64 * 1024;
    FileReadResult file = ReadBoundedFile(memInfoPath, kMaxBytes);
    if (file.ok()) {
        memInfoProblem_.clear();
        return std::move(file.text);
    }
    const std::string problem = fmt::format("{}: {}", memInfoPath.string(), file.error);
    // A missing file is remembered but not logged. The path is part of the text compared, so a new
    // path or a new reason is logged again, as is the same failure after a good read.
    if (file.existsButUnread() && problem != memInfoProblem_) {
        Log::Error("device: cannot read the memory information file {}", problem);
    }
    memInfoProblem_ = problem;
    return std::nullopt;
}

std::optional<long> Device::ReadMemTotalKb() const {
    const std::optional<std::string> text = ReadMemInfo();
    if (!text) return std::nullopt;
    constexpr std::string_view kLabel = "MemTotal:";
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view rest(line);
        if (!rest.starts_with(kLabel)) continue;
        rest.remove_prefix(kLabel.size());
        // With only blanks left the search gives npos; std::min turns that into removing
        // everything, and from_chars then fails on the empty text.
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        long kb = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
        // The kernel writes "MemTotal:  16318480 kB"; anything else after the number means a bad line.
        const std::string_view unit(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
        // "16318480 kB" leaves " kB" as the unit and returns 16318480; "12 MB", zero or a number
        // too large for long gives nullopt.
        if (error != std::errc() || kb <= 0 || (unit != " kB" && !unit.empty())) return std::nullopt;
        return kb;
    }
    return std::nullopt;
}

bool Device::OpenURL(std::string_view url) {
    const std::string_view scheme = AcceptedScheme(url);
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    if (scheme.empty() || url.size() == scheme.size() || !clean) {
        Log::Error("device: refused to open '{}' (only http, https and market URLs)", url);
        return false;
    }
    // Recorded before the launch, so the link stays listed even when xdg-open cannot be started.
    openedUrls.emplace_back(url);
    if (!launchBrowser) return true;

    ReapLaunchers();
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number directly, so errno is not consulted. Success means
    // only that the process started; its exit status is never looked at.
    if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        error != 0) {
        Log::Error("device: cannot start xdg-open for {}: {}", url, std::generic_category().message(error));
        return false;
    }
    launchers_.push_back(pid);
    return true;
}

void Device::ShowToast(std::string text) {
    lastToast = std::move(text);
    lastToastTime = std::chrono::steady_clock::now();
}

void Device::ReapLaunchers() {
    // With WNOHANG, 0 means the child is still running, so it is kept; its pid (now reaped) or -1
    // (nothing to wait for) drops the entry.
    std::erase_if(launchers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
