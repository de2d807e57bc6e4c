// MenuScene: the menu scene as code: the song list screen (sort bar, reused rows over an
// inactive container of row data, the empty-list hint), the play box, the loading panel and
// their modality. Depends on src/library and the engine's ui components. Leaves out the quit
// dialog, the difficulty picker and the banner, which the shell adds.
#include "scenes/MenuScene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/AudioClipLoader.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "library/MusicRowView.h"
#include "library/SongLoader.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/MenuShell.h"
#include "scenes/SceneIndex.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;
using platform::ui::Color;

// The menu is laid out for a 1280 x 720 point window: positions are shares of the window,
// sizes points. Offsets inside a row or panel are points turned into shares of that width.
constexpr float SCREEN_WIDTH = 1280.0f;
constexpr float SCREEN_HEIGHT = 720.0f;

// A calm night palette: the list must stay readable for long browsing, the accent marks what
// can be pressed.
const Color BACKGROUND{0.05f, 0.06f, 0.10f, 1.0f};
const Color PANEL{0.10f, 0.12f, 0.19f, 1.0f};
const Color ROW{0.13f, 0.15f, 0.23f, 1.0f};
const Color ACCENT{0.20f, 0.55f, 0.95f, 1.0f};
const Color DIM_TEXT{0.70f, 0.74f, 0.82f, 1.0f};
const Color SHADE{0.0f, 0.0f, 0.0f, 0.7f};
// Favourites glow gold; the others stay a quiet grey, so the flag reads at a glance.
const Color FAVOURITE{1.0f, 0.78f, 0.15f, 1.0f};
const Color NOT_FAVOURITE{0.35f, 0.38f, 0.45f, 1.0f};

glm::vec3 Offset(float xPoints, float yPoints) { return {xPoints / SCREEN_WIDTH, yPoints / SCREEN_HEIGHT, 0.0f}; }

Object& Child(Engine& engine, Object& parent, const char* name, glm::vec3 position) {
    Object& o = engine.CreateObject(name, &parent);
    o.GetTransform().localPosition = position;
    return o;
}

platform::ui::Image& Box(Object& o, glm::vec2 size, const Color& color) {
    auto& image = o.AddComponent<platform::ui::Image>();
    image.SetSize(size);
    image.SetColor(color);
    return image;
}

platform::ui::Text& Label(Object& o, const std::string& text, float size, const Color& color = Color::White()) {
    auto& label = o.AddComponent<platform::ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

// A pressable box with a caption; `press` runs on click, tap, or Return while focused.
platform::ui::Button& PushButton(Engine& engine, Object& parent, const char* name, glm::vec3 position, glm::vec2 size,
                                 const std::string& caption, std::function<void()> press,
                                 const Color& color = ACCENT) {
    Object& o = Child(engine, parent, name, position);
    Box(o, size, color);
    auto& button = o.AddComponent<platform::ui::Button>();
    button.AddListener(std::move(press));
    Label(Child(engine, o, "Caption", {0.0f, 0.0f, 0.0f}), caption, 24.0f);
    return button;
}

Object& Screen(Engine& engine, const char* name, int sortOrder) {
    Object& o = engine.CreateObject(name);
    o.AddComponent<platform::ui::Canvas>().SetSortOrder(sortOrder);
    return o;
}

// The default cover: a soft blue disc with a hole, drawn once here so the game ships no image.
std::shared_ptr<const platform::ui::Texture> DefaultCover() {
    constexpr int size = 64;
    std::vector<uint8_t> rgba(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / size - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / size - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool disc = r < 0.46f && r > 0.07f;
            const float groove = 0.8f + 0.2f * std::sin(r * 120.0f);
            uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = static_cast<uint8_t>(disc ? 40 * groove : 20);
            p[1] = static_cast<uint8_t>(disc ? 90 * groove : 24);
            p[2] = static_cast<uint8_t>(disc ? 200 * groove : 40);
            p[3] = 255;
        }
    }
    return std::make_shared<platform::ui::Texture>(size, size, std::move(rgba), "default-cover");
}

// Rows: a full-width bar with the cover, the name (pressed to select), the numbers and the
// favourite star. Columns sit where the sort bar's captions are, so each key sits over its column.
constexpr float ROW_WIDTH = 1160.0f;
constexpr float ROW_HEIGHT = 60.0f;  // rows 60 points apart: eight in sight, big enough to tap
constexpr float ROW_GAP = 6.0f;
constexpr float COLUMN_X[] = {-540.0f, -300.0f, 20.0f, 150.0f, 280.0f, 410.0f, 530.0f};  // fav .. played

Object& MakeRow(Engine& engine, Object& parent, const std::shared_ptr<const platform::ui::Texture>& cover) {
    Object& row = Child(engine, parent, "SongRow", {0.0f, 0.0f, 0.0f});
    Box(row, {ROW_WIDTH, ROW_HEIGHT - ROW_GAP}, ROW);
    auto& view = row.AddComponent<MusicRowView>();
    view.defaultCover = cover;
    Object& fav = Child(engine, row, "Favorite", Offset(COLUMN_X[0], 0.0f));
    view.favImg = &Box(fav, {36.0f, 36.0f}, NOT_FAVOURITE);
    fav.AddComponent<platform::ui::Button>().AddListener([&view] { view.FavClick(); });
    Object& coverObject = Child(engine, row, "Cover", Offset(-480.0f, 0.0f));
    view.coverImg = &Box(coverObject, {48.0f, 48.0f}, Color::White());
    Object& name = Child(engine, row, "Name", Offset(COLUMN_X[1], 0.0f));
    Box(name, {400.0f, 48.0f}, {0.0f, 0.0f, 0.0f, 0.0f});  // an invisible hit area as wide as the name
    name.AddComponent<platform::ui::Button>().AddListener([&view] { view.NameClick(); });
    view.nameText = &Label(Child(engine, name, "Text", {0.0f, 0.0f, 0.0f}), "", 24.0f);
    platform::Ref<platform::ui::Text>* columns[] = {&view.lengthText, &view.scoreText, &view.percentText,
                                                    &view.addedText, &view.lastPlayedText};
    for (int i = 0; i < 5; ++i) {
        *columns[i] = &Label(Child(engine, row, "Column", Offset(COLUMN_X[i + 2], 0.0f)), "", 22.0f, DIM_TEXT);
    }
    return row;
}

struct Menu {
    Object* list = nullptr;
    Object* playBox = nullptr;
    Object* loading = nullptr;
};

void BuildSortBar(Engine& engine, Object& screen, MusicHome& home) {
    const char* captions[] = {"Fav", "Name", "Length", "Score", "Accuracy", "Added", "Played"};
    for (int key = 0; key < MusicHome::SORT_KEYS; ++key) {
        const glm::vec3 at = glm::vec3(0.5f, 0.19f, 0.0f) + Offset(COLUMN_X[key], 0.0f);
        PushButton(engine, screen, "SortButton", at, {key == 1 ? 200.0f : 110.0f, 40.0f}, captions[key],
                   [&home, key] { home.OrderIndex(key); }, PANEL);
    }
}

platform::ui::ListView& BuildList(Engine& engine, Object& screen, MusicHome& home, Object& container,
                                  const std::shared_ptr<const platform::ui::Texture>& cover) {
    Object& listObject = Child(engine, screen, "SongList", {0.5f, 0.6f, 0.0f});
    auto& list = listObject.AddComponent<platform::ui::ListView>();
    // 480 points hold eight rows whole between the sort bar and the bottom edge.
    listObject.GetComponent<platform::ui::ScrollRect>()->SetViewportSize({ROW_WIDTH, 8 * ROW_HEIGHT});
    list.rowHeight = ROW_HEIGHT;
    list.content = &container;
    list.makeRow = [cover](Engine& e, Object& parent) -> Object& { return MakeRow(e, parent, cover); };
    list.bindRow = [&home](Object& row, Object& item) {
        MusicItem* song = item.GetComponent<MusicItem>();
        MusicRowView* view = row.GetComponent<MusicRowView>();
        if (!song || !view) return;
        home.LoadRowCover(*song);
        view->Bind(*song);
    };
    home.scrollRect = listObject.GetComponent<platform::ui::ScrollRect>();
    return list;
}

Object& BuildPlayBox(Engine& engine, MusicHome& home, const std::shared_ptr<const platform::ui::Texture>& cover) {
    Object& box = Screen(engine, "PlayBox", 10);
    Box(Child(engine, box, "Shade", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, SHADE);
    Object& panel = Child(engine, box, "Panel", {0.5f, 0.5f, 0.0f});
    Box(panel, {720.0f, 400.0f}, PANEL);
    Object& coverObject = Child(engine, panel, "Cover", Offset(-200.0f, -20.0f));
    home.songCoverImg = &Box(coverObject, {240.0f, 240.0f}, Color::White());
    home.songNameText = &Label(Child(engine, panel, "SongName", Offset(140.0f, -110.0f)), "", 30.0f);
    home.coverTexture = cover;
    PushButton(engine, panel, "PlayButton", Offset(140.0f, 0.0f), {260.0f, 64.0f}, "Play", [&home] { home.PlayClick(); });
    PushButton(engine, panel, "RemoveButton", Offset(70.0f, 110.0f), {150.0f, 48.0f}, "Remove",
               [&home] { home.RemoveSong(); }, Color{0.55f, 0.18f, 0.22f, 1.0f});
    PushButton(engine, panel, "BackButton", Offset(230.0f, 110.0f), {150.0f, 48.0f}, "Back", [&home] { home.Home(); },
               ROW);
    home.playBox = &box;
    return box;
}

Object& BuildLoadingPanel(Engine& engine, MusicHome& home) {
    // The loader lives on its own object: the panel goes inactive when it hides, and a load
    // must keep running while the panel is merely hidden by a new selection.
    auto& clips = engine.CreateObject("AudioClipLoader").AddComponent<AudioClipLoader>();
    Object& panel = Screen(engine, "LoadingPanel", 20);
    Box(Child(engine, panel, "Shade", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, SHADE);
    Label(Child(engine, panel, "Text", {0.5f, 0.45f, 0.0f}), "Loading...", 40.0f);
    auto& loader = panel.AddComponent<SongLoader>();
    loader.clipLoader = &clips;
    PushButton(engine, panel, "CancelButton", {0.5f, 0.6f, 0.0f}, {200.0f, 56.0f}, "Cancel", [&loader] { loader.Cencel(); },
               ROW);
    home.songLoader = &loader;
    return panel;
}

}  // namespace

void MenuScene::Build(Engine& engine) {
    const auto cover = DefaultCover();
    Object& screen = Screen(engine, "SongListScreen", 0);
    Box(Child(engine, screen, "Background", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, BACKGROUND);
    Label(Child(engine, screen, "Title", {0.12f, 0.07f, 0.0f}), "Spectrail", 44.0f, ACCENT);
    // The rows are data: the container stays inactive, and the list view draws the rows in sight.
    Object& container = engine.CreateObject("MusicItemContainer");
    container.SetActive(false);
    Object& homeObject = engine.CreateObject("MusicHome");
    homeObject.SetActive(false);
    auto& home = homeObject.AddComponent<MusicHome>();
    home.gameSceneIndex = GAME_SCENE;  // our scene list puts the game at 2, after splash and menu
    home.musicItemContainer = &container;
    home.rowTemplate = [](Engine& e, Object& parent) -> MusicItem& {
        auto& item = e.CreateObject("MusicItem", &parent).AddComponent<MusicItem>();
        item.favColor = FAVOURITE;
        item.none_favColor = NOT_FAVOURITE;
        return item;
    };
    Object& hint = Child(engine, screen, "AddFirstSong", {0.5f, 0.55f, 0.0f});
    Label(hint, "Your song list is empty. Press \"Add Songs\" to pick music from your computer.", 28.0f, DIM_TEXT);
    home.addFirstSong = &hint;
    BuildSortBar(engine, screen, home);
    auto& list = BuildList(engine, screen, home, container, cover);
    Object& box = BuildPlayBox(engine, home, cover);
    Object& loading = BuildLoadingPanel(engine, home);
    // Open dialogs keep the focus and the pointer to themselves.
    auto& modal = engine.CreateObject("MenuModality").AddComponent<platform::ui::ModalLayer>();
    modal.panels = {&box, &loading};
    modal.beneath = {&screen};
    auto& overLoading = engine.CreateObject("LoadingModality").AddComponent<platform::ui::ModalLayer>();
    overLoading.panels = {&loading};
    overLoading.beneath = {&box};
    platform::Ref<platform::ui::ModalLayer> modalRef = &modal;
    list.interactive = [modalRef] { return !modalRef || !modalRef->Blocking(); };
    homeObject.SetActive(true);
    MenuShell::Build(engine);
}

MusicHome* MenuScene::Home(Engine& engine) {
    Object* object = engine.Find("MusicHome");
    return object ? object->GetComponent<MusicHome>() : nullptr;
}

}  // namespace spectrail
