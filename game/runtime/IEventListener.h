#pragma once
// Listeners of the event bus: IEventListener<T> handles events of type T; every such listener is
// also an IBaseEventListener, which is what the bus keeps.

/// The empty marker the bus stores listeners as.
class IBaseEventListener {
public:
    virtual ~IBaseEventListener() = default;
};

/// A listener of events of type T.
template <class T> class IEventListener : public IBaseEventListener {
public:
    virtual void HandleEvent(const T& event) = 0;
};
