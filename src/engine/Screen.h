#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Element.h"

namespace vp {

// One loaded screen: its element tree (under a root the size of the layout) and its
// templates, which are element trees kept out of the screen for copying
// (Element::Instantiate).
class Screen {
  public:
    Screen(std::string name, std::string sourcePath);
    ~Screen();

    const std::string& Name() const { return name_; }
    const std::string& SourcePath() const { return sourcePath_; }
    Element& Root() { return *root_; }
    const Element& Root() const { return *root_; }

    const Element* FindTemplate(std::string_view name) const;
    // Throws std::runtime_error naming the screen and the template when missing.
    const Element& GetTemplate(std::string_view name) const;
    void AddTemplate(std::string name, std::unique_ptr<Element> templ);
    // Every template, in the order of the file.
    std::vector<const Element*> Templates() const;

    // What was wrong with the file (each also logged); empty for a clean load.
    const std::vector<std::string>& Problems() const { return problems_; }
    void AddProblem(std::string problem) { problems_.push_back(std::move(problem)); }
    // Whether the file could not be used at all (the screen then shows only "ScreenError").
    bool LoadFailed() const { return loadFailed_; }
    void MarkLoadFailed() { loadFailed_ = true; }

  private:
    std::string name_;
    std::string sourcePath_;
    std::unique_ptr<Element> root_;
    std::vector<std::pair<std::string, std::unique_ptr<Element>>> templates_;
    std::vector<std::string> problems_;
    bool loadFailed_ = false;
};

// Reads screen files (the format is in docs/screens.md). Never throws: every problem is
// logged with the file and the path of the element in question, and the loader goes on with
// a sound fallback (the element or component left out, the field left at its default). A file
// that is missing or not a screen at all gives an empty screen whose only element,
// "ScreenError", shows the message.
class ScreenLoader {
  public:
    // The folder of NAME.json files: the first assets folder with screens (AssetDirectories:
    // $VPOKER_ASSETS, the installed ones, the source tree's); SetDirectory overrides them.
    static std::filesystem::path Directory();
    static void SetDirectory(std::filesystem::path dir);
    static std::filesystem::path FileFor(std::string_view name);

    // Builds the screen; component Awake steps are left to the caller (the engine).
    static std::unique_ptr<Screen> Load(std::string_view name);
    static std::unique_ptr<Screen> LoadText(std::string_view name, std::string_view text,
                                            const std::string& sourcePath);
    static std::unique_ptr<Screen> LoadJson(std::string_view name, const nlohmann::json& doc,
                                            const std::string& sourcePath);
};

}  // namespace vp
