/*
 * Makes the objects that screens are assembled from, in layers: the place helpers describe a rect,
 * Node and Fill turn one into a child object, and Paint and Write give an object its image or
 * text. Labels, panels, buttons, gauges and icons combine these. The parent has to exist first,
 * and the returned references let the caller adjust the result.
 */
#include "scenes/UiKit.h"

#include "ui/RectTransform.h"

namespace content::ui {

using engine::GameObject;
using engine::Vector2;

Place Centre(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}
Place Top(float x, float top, Vector2 size) {
    return {{0.5f, 1.0f}, {0.5f, 1.0f}, {x, top}, size};
}
Place TopLeft(float left, float top, Vector2 size) {
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, {left, top}, size};
}
// `right` is a positive distance inwards, hence the sign change; `top` is passed on as it is,
// negative going down.
Place TopRight(float right, float top, Vector2 size) {
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {-right, top}, size};
}

// Both anchors are the same point, so sizeDelta is the rect's actual size.
GameObject& Node(std::string name, GameObject& parent, const Place& place) {
    GameObject& object = GameObject::Create(std::move(name), &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

// The anchors stretch to the parent's corners, so sizeDelta is the difference from the parent's
// size: an inset of 4 in a parent 100 wide gives -8, a rect 92 wide.
GameObject& Fill(std::string name, GameObject& parent, float inset) {
    GameObject& object = GameObject::Create(std::move(name), &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {-2.0f * inset, -2.0f * inset};
    return object;
}

// Adds a new Image on each call and does not look for an existing one, so call it once per object.
engine::Image& Paint(GameObject& object, engine::Color colour, bool catchesPresses) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = catchesPresses;
    return image;
}

engine::Text& Write(GameObject& object, std::string text, int size, engine::Color colour,
                    engine::TextAnchor alignment) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = colour;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

engine::Text& Label(GameObject& parent, std::string name, const Place& place, std::string text, int size,
                    engine::Color colour, engine::TextAnchor alignment) {
    return Write(Node(std::move(name), parent, place), std::move(text), size, colour, alignment);
}

// The face catches presses, as Paint does by default. A panel laid over a button needs its
// raycastTarget turned off.
GameObject& Panel(std::string name, GameObject& parent, const Place& place, engine::Color face) {
    GameObject& panel = Node(std::move(name), parent, place);
    Paint(panel, face);
    return panel;
}

engine::Button& MakeButton(GameObject& object, engine::Color colour, std::function<void()> onClick) {
    Paint(object, colour);
    auto& button = object.AddComponent<engine::Button>();
    // An empty function is not added, since calling one throws; the button then simply has no
    // listener.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

engine::Button& MenuButton(GameObject& parent, std::string name, const Place& place, std::string caption,
                           std::function<void()> onClick, engine::Color colour) {
    GameObject& object = Node(std::move(name), parent, place);
    engine::Button& button = MakeButton(object, colour, std::move(onClick));
    Write(Fill("Caption", object), std::move(caption), kCaptionSize);
    return button;
}

engine::Canvas& MakeCanvas(std::string name, GameObject& parent, CanvasOrder order) {
    auto& canvas = GameObject::Create(std::move(name), &parent.transform()).AddComponent<engine::Canvas>();
    canvas.sortingOrder = static_cast<int>(order);
    return canvas;
}

// Returns the canvas's own object, so what the caller adds becomes a sibling of the dim, created
// after it.
GameObject& OverlayLayer(engine::Canvas& canvas) {
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Dim", layer), kDim);
    layer.AddComponent<Overlay>();
    return layer;
}

engine::Canvas& ScreenCanvas(std::string name, GameObject& root, CanvasOrder order) {
    engine::Canvas& canvas = MakeCanvas(std::move(name), root, order);
    OverlayLayer(canvas);
    // Switches off the canvas component only; its object stays active.
    canvas.SetEnabled(false);
    return canvas;
}

void GaugeFill::LateUpdate() {
    // Sets the fill from the slider's position in its range: 3 in a range of 0 to 10 fills 0.3 of
    // the bar.
    if (slider && fill) fill->SetFillAmount(slider->normalizedValue());
}

// The bar's own image is the track and a child holds the fill. GaugeFill joins slider and fill, so
// callers only set the slider.
engine::Slider& Gauge(GameObject& bar, engine::Color track, engine::Color fill, float inset) {
    Paint(bar, track, false);
    engine::Image& bright = Paint(Fill("Fill", bar, inset), fill, false);
    // A filled image is revealed by its fill amount, so its rect keeps its size. It starts at 0
    // until GaugeFill first runs.
    bright.type = engine::ImageType::Filled;
    bright.fillMethod = engine::FillMethod::Horizontal;
    bright.SetFillAmount(0.0f);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.interactable = false;  // a read-out, not a control
    auto& follower = bar.AddComponent<GaugeFill>();
    follower.slider = &slider;
    follower.fill = &bright;
    return slider;
}

// Lets presses through, so an icon can lie on a button, and keeps the picture's proportions when
// the rect has others.
GameObject& Icon(GameObject& parent, std::string name, const Place& place, std::string sprite,
                 engine::Color colour) {
    GameObject& object = Node(std::move(name), parent, place);
    engine::Image& image = Paint(object, colour, false);
    image.sprite.name = std::move(sprite);
    image.preserveAspect = true;
    return object;
}

engine::AnimationClip ScaleClip(std::string name, engine::WrapMode wrap, std::vector<engine::Keyframe> keys,
                                std::vector<engine::AnimationEvent> events) {
    return {std::move(name),
            wrap,
            {{engine::AnimatedProperty::ScaleX, keys}, {engine::AnimatedProperty::ScaleY, keys}},
            std::move(events)};
}

}  // namespace content::ui
