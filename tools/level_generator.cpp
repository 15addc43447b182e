// Writes every level template the modes play, or checks the committed ones.
//
//   level_generator --out assets/levels     regenerate all templates (only changed files are touched)
//   level_generator --check assets/levels   validate every template there; exit 1 on any fault
//
// Generation is deterministic (one seed per folder and level number), and every template is read
// back and validated with the game's own loader code before anything is written.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/LevelCatalogue.h"
#include "content/LevelTemplate.h"
#include "devlib/LevelGenerator.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

int Generate(const fs::path& out) {
    std::vector<content::LevelError> errors;
    const auto levels = content::GenerateAllLevels(errors);
    if (!errors.empty()) {
        for (const auto& error : errors) std::cerr << error.ToString() << "\n";
        std::cerr << "level_generator: " << errors.size()
                  << " faults in generated templates; nothing written\n";
        return 1;
    }
    size_t changed = 0, bytes = 0;
    for (const auto& level : levels) {
        const fs::path file = out / level.relativePath;
        bytes += level.text.size();
        if (fs::exists(file) && ReadAll(file) == level.text) continue;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << level.text;
        stream.close();
        if (!stream) {
            std::cerr << "level_generator: cannot write " << file.string() << "\n";
            return 1;
        }
        ++changed;
    }
    std::cout << "level_generator: " << levels.size() << " templates (" << changed << " changed), " << bytes
              << " bytes in " << out.string() << "\n";
    return 0;
}

int Check(const fs::path& folder) {
    std::set<fs::path> files;
    size_t faults = 0;
    // Every template a mode plays must be there…
    for (const content::LevelFolder& f : content::LevelCatalogue::Folders()) {
        for (int index = 0; index < f.templateCount; ++index)
            files.insert(folder / std::string(f.folder) / (std::to_string(index) + ".json"));
    }
    // …and every other template file there must be sound too.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.insert(entry.path());
    }
    for (const fs::path& file : files) {
        const content::LevelResult result = content::ReadLevelTemplateFile(file);
        for (const auto& error : result.errors) std::cerr << error.ToString() << "\n";
        faults += result.errors.size();
    }
    if (faults > 0) {
        std::cerr << "level_generator: " << faults << " faults in " << folder.string() << "\n";
        return 1;
    }
    std::cout << "level_generator: " << files.size() << " templates checked in " << folder.string()
              << ", all valid\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes or checks RidgeRider's level templates"};
    std::string out, check;
    auto* outOption = app.add_option("--out", out, "write every template into this folder");
    auto* checkOption = app.add_option("--check", check, "validate every template in this folder");
    outOption->excludes(checkOption);
    app.require_option(1);
    CLI11_PARSE(app, argc, argv);
    try {
        return !out.empty() ? Generate(out) : Check(check);
    } catch (const std::exception& e) {
        std::cerr << "level_generator: " << e.what() << "\n";
        return 1;
    }
}
