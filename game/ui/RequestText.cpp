/*
 * Runs a pooled text widget through one show: pop in, hold, burst out, return to the pool. Awake
 * must find the label before anything is played. The closing part is built once for both the
 * normal end and an early animated close, so either way the widget is handed back by the same
 * callback. The running sequence is kept so that a new play or an early close can stop it.
 */
#include "game/ui/RequestText.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIText.h"
#include "game/runtime/Poolable.h"
#include "game/runtime/extensions/TweenExtensions.h"

using VornTemplate::Extensions::TweenExtensions;

void RequestText::Awake() {
    _textLabel = gameObject().GetComponent<engine::UIText>();
    if (!_textLabel) throw engine::DataError(gameObject().Name(), "RequestText.textLabel", "the widget has no UIText");
    // A fresh widget shows nothing until it is played.
    _textLabel->fontSize = 0.0f;
    _widgetNode = gameObject().GetComponent<engine::UINode>();
}

void RequestText::Start() { _poolable = gameObject().GetComponent<Poolable>(); }

engine::Sequence RequestText::PlayText(const std::string& text, std::optional<engine::Color> textColor,
                                       float tweenDuration, float stayDuration, float fontSize, float playY,
                                       bool underlay) {
    if (!_textLabel) throw engine::DataError(gameObject().Name(), "RequestText.textLabel", "the widget has no UIText");
    engine::UIText& label = *_textLabel;
    if (engine::UINode* node = _widgetNode.Get()) node->anchoredPosition = {node->anchoredPosition.x, playY};
    engine::Color c = textColor.value_or(engine::Color(1.0f));
    label.text = text;
    label.color = c;
    label.fontSize = fontSize;
    // Stops a show still playing from an earlier use and sets the scale to 0, which is where the
    // pop-in to 1 must start.
    Close(nullptr, true);
    engine::Color under = c * underlayDarkerPercent;
    // The alpha is set after the colour is darkened, so it is 0.75 or 0 whatever the text colour's
    // own alpha.
    under.a = underlay ? 0.75f : 0.0f;
    label.material.SetColor("_UnderlayColor", under);
    label.material.SetColor("_OutlineColor", c * outlineDarkerPercent);

    engine::Tween popIn =
        TweenExtensions::SetEase(engine::Tweens::Scale(transform(), 1.0f, tweenDuration * 0.5f), inEase);
    // With a tweenDuration of 0.4 and a stayDuration of 1, this runs 0.2 + 1 + 0.2 = 1.4 s.
    _seq = engine::Tweens::NewSequence()
               .Append(popIn)
               .AppendInterval(stayDuration)
               .Append(ClosePart(tweenDuration))
               .SetIgnoreTimeScale(true)
               .SetTarget(gameObject());
    return _seq;
}

engine::Sequence RequestText::ClosePart(float d) {
    // The fade reads and writes the colour on later frames, when the label may be gone, so it
    // holds only a weak reference.
    engine::Weak<engine::UIText> label = _textLabel;
    engine::Tween burst = TweenExtensions::SetEase(engine::Tweens::Scale(transform(), 5.0f, d * 0.5f), outEase);
    engine::Tween fade =
        TweenExtensions::SetEase(engine::Tweens::FadeTo(
                                     *_textLabel, [label] { return label ? label->color : engine::Color(0.0f); },
                                     [label](engine::Color c) {
                                         if (engine::UIText* l = label.Get()) l->color = c;
                                     },
                                     0.0f, d * 0.5f),
                                 outEase);
    // The callback runs at the end of the animation, by which time the widget itself may have been
    // destroyed.
    engine::Weak<RequestText> self(this);
    return engine::Tweens::NewSequence()
        .Append(burst)
        .Join(fade)
        .AppendCallback([self] {
            RequestText* widget = self.Get();
            if (!widget) return;
            Poolable* poolable = widget->_poolable.Get();
            // Covers a marker that is not set yet, as when the widget closes before its Start has
            // run.
            if (!poolable) poolable = widget->gameObject().GetComponent<Poolable>();
            if (!poolable)
                throw engine::DataError(widget->gameObject().Name(), "RequestText._poolable",
                                        "the widget did not come from a pool");
            poolable->ClearMe();
        })
        .SetIgnoreTimeScale(true)
        .SetTarget(gameObject());
}

void RequestText::Close(std::function<void()> callback, bool instant) {
    // The running show ends with its own return to the pool, so it is stopped before another close
    // begins.
    if (_seq.IsActive() && _seq.IsPlaying()) _seq.Kill(false);
    if (instant) {
        transform().SetLocalScale(engine::Vector3(0.0f));
        return;
    }
    engine::Sequence close = ClosePart(justCloseDuration);
    // The callback belongs to the animated close only; an instant close returns above without
    // running it.
    if (callback) close.OnComplete(std::move(callback));
}
