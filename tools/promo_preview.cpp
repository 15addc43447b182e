// Shows the game's own promotions working end to end, headless: starts the tests' loopback server
// with a promotion list and its pictures, points the settings at it (the server and a made-up token of
// the right shape, through the environment, for this process only), boots the game to the home scene
// and writes the main menu as PNGs once its promotion slot shows a downloaded picture, and again after
// the slot has rotated to the next one.
//
//   promo_preview --out DIR
//
// Writes DIR/home-promotions.png and DIR/home-promotions-rotated.png. Exit status 1 when a picture
// never shows or cannot be written. Nothing leaves the loopback interface.

#include <SDL.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "ads/CrossPromitionAD.h"
#include "app/MenuScript.h"
#include "app/Screenshot.h"
#include "home/MainManager.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "support/LoopbackServer.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr int kMaxFrames = 3000;

struct Promotion {
    const char* title;
    SDL_Color back;
    SDL_Color front;
};
constexpr Promotion kPromotions[] = {
    {"HillClimb", {40, 120, 210, 255}, {250, 200, 60, 255}},
    {"DesertRally", {220, 120, 40, 255}, {255, 240, 200, 255}},
    {"SnowJump", {90, 170, 220, 255}, {255, 255, 255, 255}},
};

/// A picture in the style of a game icon: a coloured field, a sun and a hill.
std::string IconPicture(const Promotion& promotion) {
    constexpr int kSide = 128;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    const auto colour = [surface](SDL_Color c) { return SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a); };
    SDL_FillRect(surface, nullptr, colour(promotion.back));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int sunX = x - 88, sunY = y - 36, hill = kSide - 30 - (x * (kSide - x)) / 160;
            const bool sun = sunX * sunX + sunY * sunY < 18 * 18;
            if (!sun && y < hill) continue;
            SDL_Rect pixel{x, y, 1, 1};
            SDL_FillRect(surface, &pixel, sun ? colour(promotion.front) : colour({30, 60, 40, 255}));
        }
    }
    std::string bytes = testing_support::EncodePicture(surface);
    SDL_FreeSurface(surface);
    return bytes;
}

/// A token of the shape the server wants, made up for this run.
std::string MadeUpToken() {
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 random(std::random_device{}());
    std::string token = "0|";
    for (int i = 0; i < 40; ++i) token += kLetters[random() % kLetters.size()];
    return token;
}

/// The sprite the main menu's promotion slot shows; empty when there is none.
std::string SlotSprite() {
    const MainManager* home = MainManager::instance.ptr();
    const UTM::CrossPromitionAD* slot = home ? home->utm.get() : nullptr;
    return slot && slot->image ? slot->image->sprite.name : std::string();
}

/// Frames, with real time between them for the network, until `done` or kMaxFrames.
template <class Done>
bool RunUntil(app::MenuScript& script, Done done) {
    for (int frame = 0; frame < kMaxFrames && !done(); ++frame) {
        script.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

bool Snap(const fs::path& file) {
    if (!app::RenderToPng(file)) {
        std::fprintf(stderr, "promo_preview: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("promo_preview: %s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Writes the main menu with its promotion slot fed by a loopback promotion server."};
    fs::path out;
    cli.add_option("--out", out, "Folder the PNGs are written to (created if missing)")->required();
    CLI11_PARSE(cli, argc, argv);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetConsoleLevel("error");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "promo_preview: SDL video cannot start (%s)\n", SDL_GetError());
        return 1;
    }
    fs::create_directories(out);

    testing_support::LoopbackServer server;
    std::string list = "{\"UTM_Data\":[";
    int priority = 0;
    for (const Promotion& p : kPromotions) {
        const std::string file = std::string("/pictures/") + p.title + ".png";
        server.Serve(file, IconPicture(p), "image/png");
        if (priority) list += ",";
        list += "{\"priority\":" + std::to_string(priority++) + ",\"title\":\"" + p.title + "\",\"file\":\"" +
                server.Url(file) + "\",\"link\":\"com.ridgerider." + p.title +
                "\",\"type\":\"icon\",\"screen\":[\"MainMenu\"],\"duration\":3}";
    }
    server.Serve("/api/getAds", list + "]}");
    setenv("RIDGERIDER_CROSS_PROMOTION_SERVER", server.Url("").c_str(), 1);
    setenv("RIDGERIDER_CROSS_PROMOTION_TOKEN_HARROWIN", MadeUpToken().c_str(), 1);

    bool written = false;
    {
        const engine::DataFolder data;
        app::MenuScript script(app::MenuScript::FromLaunch(data.Root(), kFrameSeconds));
        const auto playReachable = [] {
            const engine::Button* play = app::MenuScript::ButtonCaptioned("PLAY");
            return play && app::MenuScript::Reachable(*play);
        };
        const auto downloaded = [] { return SlotSprite().starts_with("web_picture_"); };
        std::string first;
        written = RunUntil(script, [&] { return playReachable() && downloaded(); }) &&
                  Snap(out / "home-promotions.png") && !(first = SlotSprite()).empty() &&
                  RunUntil(script, [&] { return downloaded() && SlotSprite() != first; }) &&
                  Snap(out / "home-promotions-rotated.png");
        if (!written) std::fprintf(stderr, "promo_preview: the slot never showed a downloaded picture\n");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return written ? 0 : 1;
}
