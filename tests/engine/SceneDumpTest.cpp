/*
 * Checks the JSON picture of a scene: one entry per object with its path, activity, rectangle and
 * components, plus fields such as fill or text where a component supplies them. The fixture builds
 * a small canvas tree, and the tests look objects up in the dump by path. Hooks registered for a
 * scene can add fields of their own, and the same JSON can be written to a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/SceneDump.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

// A component kind declared by the test itself; its level reaches the dump through a hook.
class Marker : public ComponentOf<Marker> {
public:
    int level = 7;
};

class SceneDumpTest : public ::testing::Test {
protected:
    UiTestScene ui;

    // Builds the tree, starts it and runs two frames. The order of creation is also the order of
    // siblings expected in the dump. Hooks may be added before this, since they belong to the
    // scene and not to its objects.
    void Build() {
        GameObject& floor = ui.Panel(ui.canvas, "Floor", 0, 100, 1080, 1500);
        Image& bar = *ui.Panel(floor, "Bar", 10, 20, 300, 40).GetComponent<Image>();
        bar.fillMethod = FillMethod::Horizontal;
        bar.SetFillAmount(0.5f);
        GameObject& button = ui.Panel(floor, "Up", 0, 0, 200, 100);
        button.AddComponent<Button>().SetInteractable(false);
        ui.Box(button, "Cost", 0, 0, 200, 50).AddComponent<Text>().SetText("$1.5k");
        GameObject& locked = ui.Box(floor, "Lock", 0, 0, 10, 10);
        locked.AddComponent<Marker>();
        locked.SetActive(false);
        // Icon keeps its own active flag; it is inactive through its parent alone.
        ui.Box(locked, "Icon", 0, 0, 10, 10);
        ui.scene.Start();
        ui.scene.Step(1.0f / 60);
        ui.scene.Step(1.0f / 60);
    }

    // The pointer leads into the dump passed in, so it must not outlive it. Null means that no
    // object has that path.
    static const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"]) {
            if (o["path"] == path) return &o;
        }
        return nullptr;
    }
};

TEST_F(SceneDumpTest, EveryObjectWithWhatAppliesToIt) {
    Build();
    const nlohmann::json dump = SceneDump::ToJson(ui.scene);
    EXPECT_EQ(dump["frame"], 2);
    std::vector<std::string> paths;
    for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
    // A parent comes before its children and siblings keep their order; inactive objects are
    // listed too.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/Floor", "Canvas/Floor/Bar", "Canvas/Floor/Up",
                                               "Canvas/Floor/Up/Cost", "Canvas/Floor/Lock", "Canvas/Floor/Lock/Icon"}));

    const auto& floor = *Find(dump, "Canvas/Floor");
    EXPECT_EQ(floor["components"], nlohmann::json::array({"Image"}));
    EXPECT_EQ(floor["rect"], nlohmann::json::array({0, 100, 1080, 1500}));
    // Missing fields are tested with contains, because operator[] on a const JSON object must not
    // be given an absent key.
    EXPECT_FALSE(floor.contains("fill")) << "a simple image has no fill";
    EXPECT_FALSE(floor.contains("text"));
    EXPECT_FALSE(floor.contains("interactable"));

    // 0.5 is exact in binary, so float and double compare equal; the same goes for 0.25 below.
    EXPECT_EQ((*Find(dump, "Canvas/Floor/Bar"))["fill"], 0.5);
    const auto& up = *Find(dump, "Canvas/Floor/Up");
    EXPECT_EQ(up["components"], nlohmann::json::array({"Image", "Button"}));
    EXPECT_EQ(up["interactable"], false);
    EXPECT_EQ((*Find(dump, "Canvas/Floor/Up/Cost"))["text"], "$1.5k");
    // Positions add up from the canvas down: Floor at (0, 100), Up at (0, 0) in it and Cost at (0,
    // 0) in that give (0, 100).
    EXPECT_EQ((*Find(dump, "Canvas/Floor/Up/Cost"))["rect"], nlohmann::json::array({0, 100, 200, 50}));

    const auto& lock = *Find(dump, "Canvas/Floor/Lock");
    EXPECT_EQ(lock["active"], false);
    EXPECT_EQ(lock["activeInHierarchy"], false);
    const auto& icon = *Find(dump, "Canvas/Floor/Lock/Icon");
    EXPECT_EQ(icon["active"], true);
    EXPECT_EQ(icon["activeInHierarchy"], false);
    // An object without components still has the field, as an empty array.
    EXPECT_EQ(icon["components"], nlohmann::json::array());
}

TEST_F(SceneDumpTest, TheFirstComponentOfAKindGivesItsField) {
    GameObject& o = ui.Box(ui.canvas, "Mixed", 0, 0, 10, 10);
    o.AddComponent<Image>();   // simple: no fill, and it does not hide the next one's
    Image& second = o.AddComponent<Image>();
    second.fillMethod = FillMethod::Vertical;
    second.SetFillAmount(0.25f);
    Image& third = o.AddComponent<Image>();
    third.fillMethod = FillMethod::Horizontal;
    third.SetFillAmount(0.75f);
    o.AddComponent<Text>().SetText("first");
    o.AddComponent<Text>().SetText("second");
    o.AddComponent<Button>().SetInteractable(false);
    o.AddComponent<Button>();
    ui.scene.Start();
    const nlohmann::json dump = SceneDump::ToJson(ui.scene);
    const auto& mixed = *Find(dump, "Canvas/Mixed");
    // The first image that has a fill wins, so the third one's 0.75 must not overwrite it.
    EXPECT_EQ(mixed["fill"], 0.25);
    EXPECT_EQ(mixed["text"], "first");
    // The first button decides, although a second, untouched one follows it.
    EXPECT_EQ(mixed["interactable"], false);
}

TEST_F(SceneDumpTest, HooksAddFieldsOfTheirComponents) {
    // A hook is handed components of any kind, so it picks out its own with a dynamic_cast and
    // leaves the others' entries alone.
    SceneDump::AddHook(ui.scene, [](const Component& c, nlohmann::json& out) {
        if (auto* m = dynamic_cast<const Marker*>(&c)) out["level"] = m->level;
    });
    // This one throws whenever it is called. The error has to end up in the log, while the dump
    // and the field from the other hook still come out.
    SceneDump::AddHook(ui.scene, [](const Component&, nlohmann::json&) { throw std::runtime_error("bad hook"); });
    Build();
    const nlohmann::json dump = SceneDump::ToJson(ui.scene);
    EXPECT_EQ((*Find(dump, "Canvas/Floor/Lock"))["level"], 7);
    EXPECT_FALSE(Find(dump, "Canvas/Floor")->contains("level"));
    EXPECT_TRUE(ui.Logged(LogLevel::Error, "bad hook"));
}

TEST_F(SceneDumpTest, HooksBelongToTheirScene) {
    SceneDump::AddHook(ui.scene, [](const Component& c, nlohmann::json& out) {
        if (auto* m = dynamic_cast<const Marker*>(&c)) out["level"] = m->level;
    });
    Build();
    Scene other;
    // The same component kind as in the hooked scene, so a missing level can only come from the
    // hook not being run here.
    other.CreateObject("Lone").AddComponent<Marker>();
    const nlohmann::json dump = SceneDump::ToJson(other);
    ASSERT_NE(Find(dump, "Lone"), nullptr);
    EXPECT_FALSE(Find(dump, "Lone")->contains("level")) << "another scene of the process has hooks of its own";
    // The dump is a temporary that lives until the end of this statement, long enough for the
    // pointer Find returns.
    EXPECT_EQ((*Find(SceneDump::ToJson(ui.scene), "Canvas/Floor/Lock"))["level"], 7);
}

TEST_F(SceneDumpTest, WritesAFileThatReadsBack) {
    Build();
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("scene-dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "dump.json").string();
    SceneDump::WriteFile(ui.scene, path);
    std::ifstream in(path);
    // No frame runs between the two dumps, so they must be equal.
    EXPECT_EQ(nlohmann::json::parse(in), SceneDump::ToJson(ui.scene));
    // The directory "missing" was not created, so the file cannot be opened; that is reported by
    // an exception.
    EXPECT_THROW(SceneDump::WriteFile(ui.scene, (dir / "missing" / "dump.json").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
