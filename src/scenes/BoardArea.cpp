/*
 * Assembles the board's objects and wires them to its controllers, without starting play.
 * BuildBoardArea makes the framed area and its layers, then a separate Board object whose
 * components receive those layers, the sizes and the templates. Cells, blocks and particles are
 * handed over as Prefabs, each with a function that furnishes one root; markers and previews are
 * built on the spot. Coloured pictures get a palette colour from Picture and a role from Themed,
 * which lets the accessibility theme recolour them. The components still need their start calls
 * afterwards, in the order BoardStarter uses.
 */
#include "scenes/BoardArea.h"

#include <memory>
#include <string>

#include "board/BlockSelected.h"
#include "board/Cell.h"
#include "board/EffectsController.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "board/FigureController.h"
#include "board/FigureField.h"
#include "board/ParticleBurst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/host/Host.h"
#include "platform/audio/Audio.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "scenes/BoardPalette.h"
#include "scenes/BoardSprites.h"
#include "scenes/BoostButtons.h"
#include "uikit/KThemed.h"

namespace scenes {
namespace {
// Used twice in BuildBoardArea, for the controller's mixer group and for the host's volume; both
// must name the same group or the volume setting misses the notes.
constexpr const char* kPianoGroup = "piano";
constexpr float kPianoVolume = 0.7f;  // the notes sit under the effects

GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* o = RectTransform::Create(name, parent);
    RectTransform::Stretch(*o);
    return o;
}

// Pictures ignore the pointer unless asked otherwise, and only the cell template asks. A new
// decoration over the board can therefore keep the default and leave the cells reachable.
Image* Picture(GameObject* obj, std::shared_ptr<Sprite> sprite, Color color, bool raycast = false) {
    auto* img = obj->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

// The image takes its colour from the accessibility theme from now on.
KThemed* Themed(Image* img, ThemeRole role) {
    auto* look = img->gameObject()->AddComponent<KThemed>();
    look->role = role;
    // The side is read from the sprite, so the sprite must be set before this call. An image
    // without one gets 96 until the caller sets another side, as Overlay does.
    look->side = img->sprite ? img->sprite->Width() : 96;
    return look;
}

// A picture over the whole of `parent` that shows only in its look: a family pattern or an
// outline.
KThemed* Overlay(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, ThemeRole role,
                 int side) {
    GameObject* o = Stretched(name, parent);
    Image* img = Picture(o, std::move(sprite), Color::White());
    KThemed* look = Themed(img, role);
    // Replaces the side Themed worked out. Pattern overlays come with a null sprite and would
    // otherwise keep 96 rather than the 80 of a board block or the 62 of a preview block.
    look->side = side;
    return look;
}

// The root of a template copy is a plain object: make it a UI one of this size.
void CentredRect(GameObject& o, Vector2 size) {
    o.isRect = true;
    RectTransform::Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
}

PrefabRef CellTemplate() {
    return std::make_shared<Prefab>("Cell", [](GameObject& root) {
        CentredRect(root, {BoardLayout::kCell, BoardLayout::kCell});
        // The cell's own picture takes the pointer: markers and blocks above it let it through.
        Image* img =
            Picture(&root, BoardSprites::Cell(static_cast<int>(BoardLayout::kCell)), BoardPalette::emptyCell, true);
        Themed(img, ThemeRole::EmptyCell);
        Overlay(&root, "Outline", Accessibility::Outline(static_cast<int>(BoardLayout::kCell), 3),
                ThemeRole::CellOutline, static_cast<int>(BoardLayout::kCell));
        auto* cell = root.AddComponent<Cell>();
        // The cell's rect is its own root; CellScreenPosition measures this object to find the
        // cell on screen.
        cell->rect = &root;
        cell->image = img;
    });
}

PrefabRef BlockTemplate() {
    return std::make_shared<Prefab>("Block", [](GameObject& root) {
        CentredRect(root, {BoardLayout::kCell, BoardLayout::kCell});
        const int side = static_cast<int>(BoardLayout::kCell);
        Themed(Picture(&root, BoardSprites::Block(side), BoardPalette::block), ThemeRole::Block);
        // Starts with no sprite. The Block component keeps the handle to this overlay, while the
        // outline below needs none because its picture is fixed here.
        KThemed* pattern = Overlay(&root, "Pattern", nullptr, ThemeRole::Pattern, side);
        Overlay(&root, "Outline", Accessibility::Outline(side, 6), ThemeRole::BlockOutline, side);
        root.AddComponent<Block>()->pattern = pattern;
    });
}

PrefabRef ParticleTemplate() {
    return std::make_shared<Prefab>("BlockParticles", [](GameObject& root) {
        CentredRect(root, {0, 0});
        auto* burst = root.AddComponent<ParticleBurst>();
        burst->count = 10;
        burst->duration = 1.0f;
        // No KThemed is attached to this root, so the burst takes the colour of whichever theme is
        // current when this function runs.
        burst->color = Accessibility::CurrentTheme().particle;
        burst->sprite = BoardSprites::Particle(16);
    });
}

// Builds one trace marker at the centre of the layer; the index only goes into its name. The aura
// is created before the block so that the block lies over it.
BlockSelected* Marker(GameObject* parent, int index) {
    GameObject* marker = RectTransform::Create("Marker" + std::to_string(index), parent);
    RectTransform::Place(*marker, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {BoardLayout::kCell, BoardLayout::kCell});
    GameObject* aura = RectTransform::Create("Aura", marker);
    // 136 against a cell of 80 lets the glow spill 28 units past the cell on each side. The same
    // 136 and 80 are passed to BoardSprites::Glow below, so its solid part matches the cell.
    RectTransform::Place(*aura, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {136, 136});
    GameObject* block = RectTransform::Create("Block", marker);
    // 74 units in a cell of 80, leaving 3 free on each side.
    RectTransform::Place(*block, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {BoardLayout::kCell - 6, BoardLayout::kCell - 6});
    auto* sel = marker->AddComponent<BlockSelected>();
    sel->aureImage = Picture(aura, BoardSprites::Glow(136, 80), BoardPalette::traceGlow);
    sel->blockImage =
        Picture(block, BoardSprites::Block(static_cast<int>(BoardLayout::kCell)), BoardPalette::traceBlock);
    Themed(sel->aureImage.Get(), ThemeRole::TraceGlow);
    Themed(sel->blockImage.Get(), ThemeRole::TraceBlock);
    return sel;
}

FigureField* Preview(GameObject* parent, int slot) {
    // Slot 0 goes left and any other slot right, so the panel centres are at x = -210 and 210.
    // With panels 330 wide, a gap of 90 stays between them.
    const float side = slot == 0 ? -1.0f : 1.0f;
    GameObject* panel = RectTransform::Create("Preview" + std::to_string(slot), parent);
    RectTransform::Place(*panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {side * BoardLayout::kPreviewX, 0},
                         {BoardLayout::kPreviewPanel, BoardLayout::kPreviewPanel});
    Image* bg = Picture(panel, Sprites::RoundedRect(28), BoardPalette::previewPanel);
    bg->type = ImageType::Sliced;
    Themed(bg, ThemeRole::PreviewPanel);

    GameObject* area = RectTransform::Create("Area", panel);
    RectTransform::Place(*area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {BoardLayout::kPreviewArea, BoardLayout::kPreviewArea});
    // Only read for its geometry: enabled, it would place the blocks itself.
    auto* grid = area->AddComponent<GridLayoutGroup>();
    grid->cellSize = {BoardLayout::kPreviewCell, BoardLayout::kPreviewCell};
    grid->spacing = {BoardLayout::kPreviewSpace, BoardLayout::kPreviewSpace};
    grid->SetEnabled(false);

    const float step = BoardLayout::kPreviewCell + BoardLayout::kPreviewSpace;
    // Centre of the first column and row, measured from the middle of the area: 6 + 31 - 139 =
    // -102. With a step of 68 the centres are -102, -34, 34 and 102, symmetric about zero. The
    // cell size and spacing are those given to the grid above, so the slots drawn here agree with
    // the geometry FigureField reads.
    const float first = BoardLayout::kPreviewSpace + BoardLayout::kPreviewCell / 2 - BoardLayout::kPreviewArea / 2;
    // Fetched once and shared by all sixteen slots; the colour belongs to each image, not to the
    // sprite.
    const auto slotSprite = BoardSprites::Cell(static_cast<int>(BoardLayout::kPreviewCell));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            GameObject* s = RectTransform::Create("Slot", area);
            RectTransform::Place(*s, {0.5f, 0.5f}, {0.5f, 0.5f}, {first + step * x, first + step * y},
                                 {BoardLayout::kPreviewCell, BoardLayout::kPreviewCell});
            Themed(Picture(s, slotSprite, BoardPalette::previewSlot), ThemeRole::PreviewSlot);
        }

    auto* preview = area->AddComponent<FigureField>();
    preview->gridGroup = grid;
    preview->fieldRect = area;
    preview->timeAnimation = 0.3f;
    const auto blockSprite = BoardSprites::Block(static_cast<int>(BoardLayout::kPreviewCell));
    for (int k = 0; k < 4; ++k) {
        GameObject* b = RectTransform::Create("Block" + std::to_string(k), area);
        // They start in the bottom row and slide into the first figure dealt.
        RectTransform::Place(*b, {0.5f, 0.5f}, {0.5f, 0.5f}, {first + step * k, first},
                             {BoardLayout::kPreviewCell, BoardLayout::kPreviewCell});
        Themed(Picture(b, blockSprite, BoardPalette::previewBlock), ThemeRole::PreviewBlock);
        const int side = static_cast<int>(BoardLayout::kPreviewCell);
        // The pattern and its block are appended in the same pass, so entry k of patterns belongs
        // to entry k of figureBlocks. Keep the two lists in step.
        preview->patterns.emplace_back(Overlay(b, "Pattern", nullptr, ThemeRole::Pattern, side));
        Overlay(b, "Outline", Accessibility::Outline(side, 4), ThemeRole::BlockOutline, side);
        preview->figureBlocks.emplace_back(b);
    }
    return preview;
}
}  // namespace

GameObject* BuildBoardArea(GameObject* canvas) {
    GameObject* boardArea = RectTransform::Create("BoardArea", canvas);
    RectTransform::Place(*boardArea, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, BoardLayout::kBoardY},
                         {BoardLayout::kBoard, BoardLayout::kBoard});
    Image* frame = Picture(boardArea, Sprites::RoundedRect(36), BoardPalette::frame);
    frame->type = ImageType::Sliced;
    Themed(frame, ThemeRole::Frame);

    // The layers are created from the bottom up: blocks lie over cells, markers over blocks, and
    // effects on top. Changing this order changes what covers what.
    GameObject* cells = Stretched("Cells", boardArea);
    GameObject* blocks = Stretched("Blocks", boardArea);
    GameObject* markers = Stretched("Markers", boardArea);
    GameObject* effects = Stretched("Effects", boardArea);

    GameObject* previews = RectTransform::Create("Previews", canvas);
    // Just wide enough for both panels: 2 * (210 + 165) = 750. Its top edge is at -450 + 165 =
    // -285, and the board's bottom edge at 215 - 442 = -227, so 58 units separate them.
    RectTransform::Place(*previews, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, BoardLayout::kPreviewY},
                         {2 * (BoardLayout::kPreviewX + BoardLayout::kPreviewPanel / 2), BoardLayout::kPreviewPanel});

    // Created without a parent: the logic lives outside the canvas and reaches the visible parts
    // through the fields set below.
    GameObject* board = GameObject::Create("Board", nullptr);
    auto* field = board->AddComponent<Field>();
    field->fieldRect = boardArea;
    field->cellPath = cells;
    field->cellTemplate = CellTemplate();
    // BoardLayout::kBoard has the count of 10 cells and 11 gaps written into it, so a different
    // grid size needs that formula changed too.
    field->xSize = 10;
    field->ySize = 10;
    field->sizeCell = {BoardLayout::kCell, BoardLayout::kCell};
    field->spaceCell = {BoardLayout::kSpace, BoardLayout::kSpace};
    field->paddingCell = {BoardLayout::kPadding, BoardLayout::kPadding};

    board->AddComponent<FigureController>();

    auto* effectsController = board->AddComponent<EffectsController>();
    effectsController->effetcsPath = effects;
    effectsController->particleRemoveBlockTemplate = ParticleTemplate();

    auto* controller = board->AddComponent<FieldController>();
    controller->blockTemplate = BlockTemplate();
    controller->blockPath = blocks;
    for (int i = 0; i < 4; ++i) controller->blockSelectedList.emplace_back(Marker(markers, i));
    // The index in the list is the slot number, so entry 0 is the left preview and entry 1 the
    // right.
    for (int slot = 0; slot < 2; ++slot) controller->figureFields.emplace_back(Preview(previews, slot));
    controller->pianoMixerGroup = kPianoGroup;
    Host::Audio().SetGroupVolume(kPianoGroup, kPianoVolume);

    // Adds the BoostController to this same Board object and its buttons to the canvas.
    BuildBoostButtons(canvas, board);
    return boardArea;
}

}  // namespace scenes
