#pragma once
// engine/ui: the interface toolkit. A canvas scales with the screen; interface nodes place
// rectangles by anchors, pivot, anchored position and size; images, texts (signed-distance-field
// glyphs from a TrueType font, with outline and underlay), sliders, buttons and layout groups sit
// on them; the event system turns pointer presses into clicks and answers pointer raycasts.
// It does not draw: UIDrawList turns the canvases into quads that the renderer draws over the scene.
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
