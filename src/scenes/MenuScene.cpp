// MenuScene: the menu scene as code: the song list screen (sort bar, reused rows over the
// home's row data, the empty-list hint), the play box, the loading panel and
// their modality. Depends on src/library and the engine's ui components. Leaves out the quit
// dialog, the difficulty picker and the banner, which the shell adds.
#include "scenes/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/AlbumItem.h"
#include "library/AlbumManager.h"
#include "library/AlbumRowView.h"
#include "library/AudioClipLoader.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "library/MusicRowView.h"
#include "library/SearchLabel.h"
#include "library/SimpleAndroidPerms.h"
#include "library/SongLoader.h"
#include "library/SongPreview.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/MenuLook.h"
#include "scenes/MenuShell.h"
#include "scenes/PermissionDialog.h"
#include "scenes/SceneIndex.h"
#include "shell/OrientationWatch.h"
#include "shell/QuitDialog.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;
using platform::ui::Color;
using Look = MenuLook;

// Favourites glow gold; the others stay a quiet grey, so the flag reads at a glance.
const Color FAVOURITE{1.0f, 0.78f, 0.15f, 1.0f};
const Color NOT_FAVOURITE{0.35f, 0.38f, 0.45f, 1.0f};

// A pressable box with a caption that stays whole inside it; `press` runs on click, tap, or
// Return while focused.
platform::ui::Button& PushButton(Engine& engine, Object& parent, const char* name, glm::vec3 position, glm::vec2 size,
                                 const std::string& caption, std::function<void()> press,
                                 const Color& color = Look::ACCENT, float fontSize = 24.0f) {
    Object& o = Look::Child(engine, parent, name, position);
    Look::Box(o, size, color);
    auto& button = o.AddComponent<platform::ui::Button>();
    button.AddListener(std::move(press));
    Look::Label(Look::Child(engine, o, "Caption", {0.0f, 0.0f, 0.0f}), caption, fontSize).SetFitWidth(size.x - 8.0f);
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

// The favourite mark: a white five-pointed star that the row tints gold or grey.
std::shared_ptr<const platform::ui::Texture> Star() {
    constexpr int size = 48;
    std::vector<uint8_t> rgba(size * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / size - 0.5f;
            const float dy = 0.5f - (static_cast<float>(y) + 0.5f) / size;
            const float angle = std::atan2(dx, dy);  // 0 at the top point
            const float r = std::sqrt(dx * dx + dy * dy);
            // The outline swings between the points (0.48) and the inner corners (0.2).
            const float phase = std::fmod(std::fabs(angle) / (2.0f * 3.14159265f / 5.0f) + 0.5f, 1.0f) - 0.5f;
            const float edge = 0.2f + 0.28f * (1.0f - std::fabs(phase) * 2.0f);
            if (r > edge) continue;
            uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    return std::make_shared<platform::ui::Texture>(size, size, std::move(rgba), "favourite-star");
}

constexpr float ROW_GAP = 6.0f;

// How many rows of `rowHeight` fit whole in `height` points, at least one; a height that is a
// whole number of rows but for rounding (480.00003 / 60) holds that many.
int WholeRows(float height, float rowHeight) {
    return std::max(1, static_cast<int>(std::floor(height / rowHeight + 0.001f)));
}

// Where the song list's pieces sit, in points from the list's centre line. On a wide screen a row
// is one line of columns under the sort bar's captions; the bar spans the sort bar from the Fav
// caption to the Played one, which also keeps a date of eight wide digits (the Played column,
// 105 points) inside it. On an upright screen, 720 points wide, a row is two lines: the star,
// the cover and the name, then the numbers under their sort buttons, smaller.
struct ListLook {
    float rowWidth, rowHeight;
    float columnX[7];  // fav, name, length .. played: the sort buttons' centres and the numbers'
    float sortWidth[7];
    float sortFont;
    float coverX;
    float nameLeft, nameY, nameWidth;  // the name's first letter, its line, the room it has
    float nameHitX, nameHitWidth, nameHitHeight;
    float numbersY, numbersFont, numbersWidth;

    static ListLook For(const Look::Frame& frame) {
        if (!frame.Portrait()) {
            // Rows 60 points apart: eight in sight, big enough to tap. The Name caption starts
            // where the names start.
            return {1180.0f,
                    60.0f,
                    {-540.0f, -250.0f, 20.0f, 150.0f, 280.0f, 410.0f, 530.0f},
                    {110.0f, 390.0f, 110.0f, 110.0f, 126.0f, 110.0f, 110.0f},
                    24.0f,
                    -480.0f,
                    -440.0f,
                    0.0f,
                    390.0f,
                    -250.0f,
                    400.0f,
                    48.0f,
                    0.0f,
                    22.0f,
                    120.0f};
        }
        return {700.0f,
                88.0f,
                {-300.0f, -200.0f, -100.0f, 0.0f, 100.0f, 200.0f, 300.0f},
                {96.0f, 96.0f, 96.0f, 96.0f, 96.0f, 96.0f, 96.0f},
                20.0f,
                -250.0f,
                -218.0f,
                -17.0f,
                560.0f,
                66.0f,
                568.0f,
                76.0f,
                20.0f,
                18.0f,
                96.0f};
    }
};

Object& MakeRow(Engine& engine, Object& parent, const Look::Frame& frame, const ListLook& look,
                const std::shared_ptr<const platform::ui::Texture>& cover,
                const std::shared_ptr<const platform::ui::Texture>& star) {
    Object& row = Look::Child(engine, parent, "SongRow", {0.0f, 0.0f, 0.0f});
    Look::Box(row, {look.rowWidth, look.rowHeight - ROW_GAP}, Look::ROW);
    auto& view = row.AddComponent<MusicRowView>();
    view.defaultCover = cover;
    Object& fav = Look::Child(engine, row, "Favorite", frame.Offset(look.columnX[0], 0.0f));
    view.favImg = &Look::Box(fav, {40.0f, 40.0f}, NOT_FAVOURITE);
    view.favImg->SetTextureData(star);
    fav.AddComponent<platform::ui::Button>().AddListener([&view] { view.FavClick(); });
    Object& coverObject = Look::Child(engine, row, "Cover", frame.Offset(look.coverX, 0.0f));
    view.coverImg = &Look::Box(coverObject, {48.0f, 48.0f}, Color::White());
    Object& name = Look::Child(engine, row, "Name", frame.Offset(look.nameHitX, 0.0f));
    // An invisible hit area as wide as the name's room.
    Look::Box(name, {look.nameHitWidth, look.nameHitHeight}, {0.0f, 0.0f, 0.0f, 0.0f});
    name.AddComponent<platform::ui::Button>().AddListener([&view] { view.NameClick(); });
    // Names read from their start, like a list of files.
    view.nameText = &Look::Label(
        Look::Child(engine, name, "Text", frame.Offset(look.nameLeft - look.nameHitX, look.nameY)), "", 24.0f);
    view.nameText->SetAlignment(platform::ui::TextAlignment::Left);
    view.nameText->SetFitWidth(look.nameWidth);
    platform::Ref<platform::ui::Text>* columns[] = {&view.lengthText, &view.scoreText, &view.percentText,
                                                    &view.addedText, &view.lastPlayedText};
    for (int i = 0; i < 5; ++i) {
        *columns[i] = &Look::Label(Look::Child(engine, row, "Column", frame.Offset(look.columnX[i + 2], look.numbersY)),
                                   "", look.numbersFont, Look::DIM);
        (*columns[i])->SetFitWidth(look.numbersWidth);
    }
    return row;
}

struct Menu {
    Object* list = nullptr;
    Object* playBox = nullptr;
    Object* loading = nullptr;
};

// The screen's parts from the top, in points: on a wide screen as it always was (the sort bar at
// 19 % of the height, the list below it); upright, each part a band of its own, and the list
// takes what is left above the banner.
struct MenuBands {
    float titleX, titleY, addX, addY;
    float sortY;
    float listTop, listBottom;
    float searchX, searchY, searchWidth;  // the song search, beside the chart style row or under the title

    static MenuBands For(const Look::Frame& f) {
        // The list runs down to the banner (the bottom 48 points): eight rows at 16:9, more on a
        // taller window.
        if (!f.Portrait())
            return {0.12f * f.width,   0.07f * f.height,
                    0.88f * f.width,   0.07f * f.height,
                    0.19f * f.height,  0.6f * 720.0f - 240.0f + (f.height - 720.0f) * 0.19f,
                    f.height - 48.0f,  0.88f * f.width - 275.0f,
                    0.125f * f.height, 290.0f};
        // The banner takes the bottom 50 points.
        return {140.0f, 50.0f, f.width - 130.0f, 50.0f, 300.0f, 330.0f, f.height - 60.0f, 200.0f, 110.0f, 300.0f};
    }
};

void BuildSortBar(Engine& engine, Object& screen, MusicHome& home, const Look::Frame& frame, const ListLook& look,
                  const MenuBands& bands) {
    const char* captions[] = {"Fav", "Name", "Length", "Score", "Accuracy", "Added", "Played"};
    // On a wide screen Name spans its column and its caption starts where the names start;
    // "Accuracy", the longest caption, is as wide as its text, and the 130 points between its
    // neighbours still leave a gap on each side.
    for (int key = 0; key < MusicHome::SORT_KEYS; ++key) {
        const glm::vec3 at = frame.At(frame.width * 0.5f + look.columnX[key], bands.sortY);
        auto& button = PushButton(
            engine, screen, "SortButton", at, {look.sortWidth[key], 40.0f}, captions[key],
            [&home, key] { home.OrderIndex(key); }, Look::PANEL, look.sortFont);
        home.sortNames[key] = captions[key];
        home.sortCaptions[key] = button.GetObject().GetComponentInChildren<platform::ui::Text>();
        if (key != 1 || frame.Portrait()) continue;
        if (auto* caption = button.GetObject().GetComponentInChildren<platform::ui::Text>()) {
            caption->SetAlignment(platform::ui::TextAlignment::Left);
            caption->GetTransform().localPosition = frame.Offset(look.nameLeft - look.columnX[1], 0.0f);
        }
    }
}

platform::ui::ListView& BuildList(Engine& engine, Object& screen, MusicHome& home,
                                  const std::shared_ptr<const platform::ui::Texture>& cover, const Look::Frame& frame,
                                  const ListLook& look, const MenuBands& bands) {
    // As many rows as fit whole between the sort bar and the bottom (eight on a wide screen).
    const int rows = WholeRows(bands.listBottom - bands.listTop, look.rowHeight);
    const float height = static_cast<float>(rows) * look.rowHeight;
    Object& listObject =
        Look::Child(engine, screen, "SongList", frame.At(frame.width * 0.5f, bands.listTop + height * 0.5f));
    listObject.AddComponent<platform::ui::ScrollRect>().SetViewportSize({look.rowWidth, height});
    auto& list = listObject.AddComponent<platform::ui::ListView>();
    list.rowHeight = look.rowHeight;
    list.makeRow = [cover, star = Star(), frame, look](Engine& e, Object& parent) -> Object& {
        return MakeRow(e, parent, frame, look, cover, star);
    };
    // The songs are data: sorting and searching reorder the home's rows, and each row object in
    // sight shows whichever song is at its place now.
    list.itemCount = [&home] { return home.ShownRows().size(); };
    list.bindIndex = [&home](Object& row, size_t index) {
        const std::vector<MusicItem*>& songs = home.ShownRows();
        MusicRowView* view = row.GetComponent<MusicRowView>();
        if (index >= songs.size() || !view) return;
        home.LoadRowCover(*songs[index]);
        view->Bind(*songs[index]);
    };
    home.scrollRect = listObject.GetComponent<platform::ui::ScrollRect>();
    // The position mark runs down the rows' right edge.
    Object& thumb = Look::Child(engine, listObject, "ScrollThumb", frame.Offset(look.rowWidth * 0.5f + 9.0f, 0.0f));
    home.scrollThumb = &Look::Box(thumb, {6.0f, height}, Look::ACCENT);
    home.scrollTrack = height;
    home.screenHeight = frame.height;
    thumb.SetActive(false);
    return list;
}

// The play box: the cover beside the name and the buttons on a wide screen, above them upright.
Object& BuildPlayBox(Engine& engine, MusicHome& home, const std::shared_ptr<const platform::ui::Texture>& cover,
                     const Look::Frame& f) {
    const bool up = f.Portrait();
    Object& box = Screen(engine, "PlayBox", 10);
    Look::Box(Look::Child(engine, box, "Shade", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, Look::SHADE);
    Object& panel = Look::Child(engine, box, "Panel", {0.5f, 0.5f, 0.0f});
    Look::Box(panel, up ? glm::vec2{680.0f, 660.0f} : glm::vec2{720.0f, 400.0f}, Look::PANEL);
    Object& coverObject = Look::Child(engine, panel, "Cover", up ? f.Offset(0.0f, -160.0f) : f.Offset(-200.0f, -20.0f));
    home.songCoverImg = &Look::Box(coverObject, {240.0f, 240.0f}, Color::White());
    home.songNameText = &Look::Label(
        Look::Child(engine, panel, "SongName", up ? f.Offset(0.0f, 20.0f) : f.Offset(140.0f, -110.0f)), "", 30.0f);
    home.songNameText->SetWrapWidth(up ? 620.0f : 390.0f);
    home.coverTexture = cover;
    const float x = up ? 0.0f : 140.0f, y = up ? 130.0f : 0.0f;
    PushButton(engine, panel, "PlayButton", f.Offset(x, y), {260.0f, 64.0f}, "Play", [&home] { home.PlayClick(); });
    PushButton(
        engine, panel, "RemoveButton", f.Offset(x - 70.0f, y + 110.0f), {150.0f, 48.0f}, "Remove",
        [&home] { home.RemoveSong(); }, Color{0.55f, 0.18f, 0.22f, 1.0f});
    PushButton(
        engine, panel, "BackButton", f.Offset(x + 90.0f, y + 110.0f), {150.0f, 48.0f}, "Back", [&home] { home.Home(); },
        Look::ROW);
    // Turned while a song is picked, the box keeps together around the new middle (each shape's box
    // fits the other's window) and the song stays picked; the menu is built again once it closes.
    platform::ui::KeepCentred::Attach(engine, box);
    home.playBox = &box;
    return box;
}

Object& BuildLoadingPanel(Engine& engine, MusicHome& home) {
    // The loader lives on its own object: the panel goes inactive when it hides, and a load
    // must keep running while the panel is merely hidden by a new selection.
    auto& clips = engine.CreateObject("AudioClipLoader").AddComponent<AudioClipLoader>();
    Object& panel = Screen(engine, "LoadingPanel", 20);
    Look::Box(Look::Child(engine, panel, "Shade", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, Look::SHADE);
    Look::Label(Look::Child(engine, panel, "Text", {0.5f, 0.45f, 0.0f}), "Loading...", 40.0f);
    auto& loader = panel.AddComponent<SongLoader>();
    loader.clipLoader = &clips;
    PushButton(
        engine, panel, "CancelButton", {0.5f, 0.6f, 0.0f}, {200.0f, 56.0f}, "Cancel", [&loader] { loader.Cencel(); },
        Look::ROW);
    home.songLoader = &loader;
    // The preview keeps to an object of its own too: it plays while the play box is up.
    home.songPreview = &engine.CreateObject("SongPreview").AddComponent<SongPreview>();
    return panel;
}

// The browser's two marks, drawn here: a blue plus for a song that can be added, a green tick
// for one already in the list.
std::shared_ptr<const platform::ui::Texture> Icon(bool tick) {
    constexpr int size = 32;
    std::vector<uint8_t> rgba(size * size * 4, 0);
    auto put = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        uint8_t* p = &rgba[static_cast<size_t>((y * size + x) * 4)];
        p[0] = tick ? 60 : 70;
        p[1] = tick ? 210 : 150;
        p[2] = tick ? 110 : 255;
        p[3] = 255;
    };
    for (int t = -2; t <= 2; ++t) {
        for (int i = 4; i < 28; ++i) {
            if (tick) {
                if (i < 13) put(i, 16 + (i - 4) + t);    // the short stroke down
                if (i >= 12) put(i, 25 - (i - 12) + t);  // the long stroke up
            } else {
                put(i, 16 + t);
                put(16 + t, i);
            }
        }
    }
    return std::make_shared<platform::ui::Texture>(size, size, std::move(rgba), tick ? "added" : "add");
}

constexpr float BROWSER_ROW_HEIGHT = 56.0f;  // nine songs in sight under the search box

// The album browser's panel in points from its centre: the wide one as it always was; upright, the
// title and Close on top, the progress and the count under them, then the search box and the list.
struct BrowserLook {
    glm::vec2 panel;
    float width;  // of a row and of the list
    glm::vec2 title, close, progress, found, search;
    float searchWidth;
    float listTop, listBottom;
    float iconX, nameX, nameWidth, lengthX, typeX;

    static BrowserLook For(const Look::Frame& f) {
        if (!f.Portrait()) {
            return {{1180.0f, 660.0f},
                    1100.0f,
                    {-440.0f, -290.0f},
                    {500.0f, -290.0f},
                    {100.0f, -290.0f},
                    {300.0f, -240.0f},
                    {-200.0f, -240.0f},
                    640.0f,
                    -202.0f,
                    302.0f,
                    -510.0f,
                    -470.0f,
                    700.0f,
                    300.0f,
                    450.0f};
        }
        const float h = std::min(f.height - 140.0f, 1500.0f);
        const float top = -h * 0.5f;
        return {{700.0f, h},
                680.0f,
                {-240.0f, top + 45.0f},
                {265.0f, top + 45.0f},
                {-100.0f, top + 95.0f},
                {230.0f, top + 95.0f},
                {0.0f, top + 150.0f},
                660.0f,
                top + 190.0f,
                h * 0.5f - 20.0f,
                -310.0f,
                -280.0f,
                420.0f,
                200.0f,
                290.0f};
    }
};

Object& MakeAlbumRow(Engine& engine, Object& parent, const Look::Frame& f, const BrowserLook& look) {
    Object& row = Look::Child(engine, parent, "AlbumRow", {0.0f, 0.0f, 0.0f});
    Look::Box(row, {look.width, BROWSER_ROW_HEIGHT - 6.0f}, Look::ROW);
    auto& view = row.AddComponent<AlbumRowView>();
    // The whole row is the button: a song is added with one tap anywhere on it.
    row.AddComponent<platform::ui::Button>().AddListener([&view] { view.Click(); });
    view.downloadIconImage =
        &Look::Box(Look::Child(engine, row, "Icon", f.Offset(look.iconX, 0.0f)), {32.0f, 32.0f}, Color::White());
    view.songNameText = &Look::Label(Look::Child(engine, row, "Name", f.Offset(look.nameX, -10.0f)), "", 24.0f);
    view.artistText =
        &Look::Label(Look::Child(engine, row, "Artist", f.Offset(look.nameX, 14.0f)), "", 18.0f, Look::DIM);
    view.songNameText->SetAlignment(platform::ui::TextAlignment::Left);
    view.artistText->SetAlignment(platform::ui::TextAlignment::Left);
    view.songNameText->SetFitWidth(look.nameWidth);
    view.artistText->SetFitWidth(look.nameWidth);
    view.lengthText =
        &Look::Label(Look::Child(engine, row, "Length", f.Offset(look.lengthX, 0.0f)), "", 22.0f, Look::DIM);
    view.fileExtensionText =
        &Look::Label(Look::Child(engine, row, "Type", f.Offset(look.typeX, 0.0f)), "", 20.0f, Look::ACCENT);
    return row;
}

// A search box: its label shows what was typed with a caret while it has the keyboard, or a
// hint while it is empty; a click on it gives it the keyboard.
platform::ui::InputField& BuildSearchField(Engine& engine, Object& parent, glm::vec3 position, glm::vec2 size,
                                           float fontSize) {
    Object& box = Look::Child(engine, parent, "SearchField", position);
    Look::Box(box, size, Look::ROW);
    auto& field = box.AddComponent<platform::ui::InputField>();
    field.SetPlaceholder("Search by title, artist, album or file");
    auto& label =
        Look::Label(Look::Child(engine, box, "Text", {0.0f, 0.0f, 0.0f}), field.Placeholder(), fontSize, Look::DIM);
    label.SetFitWidth(size.x - 16.0f);
    auto& shown = box.AddComponent<SearchLabel>();
    shown.field = &field;
    shown.label = &label;
    shown.hintColor = Look::DIM;
    platform::Ref<platform::ui::InputField> ref = &field;
    box.AddComponent<platform::ui::Button>().AddListener([ref] {
        if (ref) ref->SetFocused(true);
    });
    return field;
}

// The line in a list's place when its search matches no song.
Object& NoMatchLine(Engine& engine, Object& parent, glm::vec3 position) {
    Object& line = Look::Child(engine, parent, "NoMatch", position);
    Look::Label(line, "No song matches the search", 26.0f, Look::DIM);
    line.SetActive(false);
    return line;
}

Object& BuildAlbumBrowser(Engine& engine, MusicHome& home, const Look::Frame& f) {
    const BrowserLook look = BrowserLook::For(f);
    Object& browser = Screen(engine, "AlbumBrowser", 15);
    // Inactive until its first showing: the browser reads the media index when it comes into being.
    browser.SetActive(false);
    Look::Box(Look::Child(engine, browser, "Shade", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, Look::SHADE);
    Object& panel = Look::Child(engine, browser, "Panel", {0.5f, 0.5f, 0.0f});
    Look::Box(panel, look.panel, Look::PANEL);
    Look::Label(Look::Child(engine, panel, "Title", f.Offset(look.title.x, look.title.y)), "Add songs", 34.0f,
                Look::ACCENT);
    auto& count = Look::Label(Look::Child(engine, panel, "Found", f.Offset(look.found.x, look.found.y)),
                              "Found 0 Songs", 24.0f, Look::DIM);
    count.SetFitWidth(220.0f);
    auto& progress = Look::Label(Look::Child(engine, panel, "ScanProgress", f.Offset(look.progress.x, look.progress.y)),
                                 "", 20.0f, Look::DIM);
    progress.SetFitWidth(f.Portrait() ? 420.0f : 440.0f);
    auto& field =
        BuildSearchField(engine, panel, f.Offset(look.search.x, look.search.y), {look.searchWidth, 48.0f}, 24.0f);
    Object& container = engine.CreateObject("AlbumItemContainer");
    container.SetActive(false);  // data for the list view, not drawn
    // As many rows as fit whole under the search box (nine on a wide screen).
    const int rows = WholeRows(look.listBottom - look.listTop, BROWSER_ROW_HEIGHT);
    const float height = static_cast<float>(rows) * BROWSER_ROW_HEIGHT;
    Object& listObject = Look::Child(engine, panel, "AlbumList", f.Offset(0.0f, look.listTop + height * 0.5f));
    listObject.AddComponent<platform::ui::ScrollRect>().SetViewportSize({look.width, height});
    auto& list = listObject.AddComponent<platform::ui::ListView>();
    list.rowHeight = BROWSER_ROW_HEIGHT;
    list.content = &container;
    list.makeRow = [f, look](Engine& e, Object& parent) -> Object& { return MakeAlbumRow(e, parent, f, look); };
    list.bindRow = [](Object& row, Object& item) {
        if (auto* song = item.GetComponent<AlbumItem>()) row.GetComponent<AlbumRowView>()->Bind(*song);
    };
    auto& manager = browser.AddComponent<AlbumManager>();
    manager.fountText = &count;
    manager.progressText = &progress;
    manager.searchField = &field;
    manager.noMatch = &NoMatchLine(engine, panel, f.Offset(0.0f, look.listTop + 80.0f));
    manager.container = &container;
    manager.musicHome = &home;
    auto added = Icon(true);
    auto add = Icon(false);
    manager.itemTemplate = [added, add](Engine& e, Object& parent) -> AlbumItem& {
        auto& item = e.CreateObject("AlbumItem", &parent).AddComponent<AlbumItem>();
        item.downloadedSprite = added;
        item.notDownloadedSprite = add;
        item.downloadIconImage = add;  // the template shows the not-added mark
        return item;
    };
    PushButton(
        engine, panel, "CloseButton", f.Offset(look.close.x, look.close.y), {120.0f, 44.0f}, "Close",
        [&manager] { manager.Hide(); }, Look::ROW);
    home.albumManager = &manager;
    return browser;
}

}  // namespace

void MenuScene::Build(Engine& engine) {
    const auto cover = DefaultCover();
    const Look::Frame frame = Look::FrameOf(engine);
    const ListLook look = ListLook::For(frame);
    const MenuBands bands = MenuBands::For(frame);
    Object& screen = Screen(engine, "SongListScreen", 0);
    Look::Box(Look::Child(engine, screen, "Background", {0.5f, 0.5f, 0.0f}), {4000.0f, 4000.0f}, Look::BACKGROUND);
    Look::Label(Look::Child(engine, screen, "Title", frame.At(bands.titleX, bands.titleY)), "Spectrail", 44.0f,
                Look::ACCENT);
    Object& homeObject = engine.CreateObject("MusicHome");
    homeObject.SetActive(false);
    auto& home = homeObject.AddComponent<MusicHome>();
    home.gameSceneIndex = GAME_SCENE;  // our scene list puts the game at 2, after splash and menu
    home.rowTemplate = [] {
        auto item = std::make_shared<MusicItem>();
        item->favColor = FAVOURITE;
        item->none_favColor = NOT_FAVOURITE;
        return item;
    };
    Object& hint = Look::Child(engine, screen, "AddFirstSong",
                               frame.At(frame.width * 0.5f, frame.Portrait() ? (bands.listTop + bands.listBottom) * 0.5f
                                                                             : 0.55f * frame.height));
    Look::Label(hint, "No songs yet: press \"+ Add Songs\" to pick some of your music.", 28.0f, Look::DIM)
        .SetWrapWidth(frame.width - 80.0f);
    home.addFirstSong = &hint;
    BuildSortBar(engine, screen, home, frame, look, bands);
    PushButton(engine, screen, "AddSongsButton", frame.At(bands.addX, bands.addY), {220.0f, 52.0f}, "+ Add Songs",
               [&home] { home.ShowMusicSelector(); });
    auto& list = BuildList(engine, screen, home, cover, frame, look, bands);
    home.searchField =
        &BuildSearchField(engine, screen, frame.At(bands.searchX, bands.searchY), {bands.searchWidth, 36.0f}, 20.0f);
    home.noMatch = &NoMatchLine(engine, screen, frame.At(frame.width * 0.5f, bands.listTop + 90.0f));
    Object& box = BuildPlayBox(engine, home, cover, frame);
    Object& loading = BuildLoadingPanel(engine, home);
    Object& browser = BuildAlbumBrowser(engine, home, frame);
    SimpleAndroidPerms& perms = PermissionDialog::Build(engine);
    home.SimpleAndroidPerms = &perms;
    platform::Ref<MusicHome> homeRef = &home;
    perms.onGranted = [homeRef] {
        if (homeRef) homeRef->ShowMusicSelector();
    };
    perms.onDeclined = [homeRef] {
        if (homeRef)
            homeRef->Notify("Your music folders stay unread. Press \"+ Add Songs\" whenever you want to add songs.");
    };
    // One line between the sort bar and the first row, where the eye already is; upright, where
    // that gap is too narrow, between the search and the difficulties.
    const float noticeY = frame.Portrait() ? 142.0f : (bands.sortY + 20.0f + bands.listTop) * 0.5f;
    Object& notice = Look::Child(engine, screen, "Notice", frame.At(frame.width * 0.5f, noticeY));
    home.noticeText = &Look::Label(notice, "", 22.0f, Look::INK);
    home.noticeText->SetFitWidth(frame.width - 60.0f);
    notice.SetActive(false);
    // Open dialogs keep the focus and the pointer to themselves, over every screen beneath them.
    auto& modal = engine.CreateObject("MenuModality").AddComponent<platform::ui::ModalLayer>();
    modal.panels = {&box, &loading, &browser};
    if (perms.dialog) modal.panels.emplace_back(perms.dialog.Get());
    platform::Ref<platform::ui::ModalLayer> modalRef = &modal;
    list.interactive = [modalRef] { return !modalRef || !modalRef->Blocking(); };
    // A phone turned (or a window dragged narrow) gets the menu laid out for its new shape.
    auto& watch = engine.CreateObject("OrientationWatch").AddComponent<OrientationWatch>();
    watch.builtPortrait = frame.Portrait();
    watch.modal = &modal;
    watch.relayout = [&engine] { engine.LoadScene(MENU_SCENE); };
    homeObject.SetActive(true);
    MenuShell::Build(engine);
    // Escape (a phone's back) closes the topmost panel before anything asks to quit: the shell's
    // own dialogs come first in its list, the menu's panels after them from the top down.
    if (Object* quitObject = engine.Find("QuitDialog")) {
        if (auto* quit = quitObject->GetComponent<QuitDialog>()) {
            auto& first = quit->escapeClosesFirst;
            if (perms.dialog) first.insert(first.begin(), perms.dialog);
            // The loading panel is left to its Cancel: hiding it would not stop the load.
            for (Object* panel : {&browser, &box}) first.emplace_back(panel);
        }
    }
}

MusicHome* MenuScene::Home(Engine& engine) {
    Object* object = engine.Find("MusicHome");
    return object ? object->GetComponent<MusicHome>() : nullptr;
}

}  // namespace spectrail
