// The typed event bus: delivery in order, per type, and the log line for an event nobody hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/EventManager.h"

namespace {

namespace events {
struct ScoreChanged {
    int score;
};
struct NobodyListens {};
} // namespace events

// Writes its name and the score into a log shared with other recorders, so "a3" followed by "b3"
// shows both who heard an event and in which order. The log is held by reference and must outlive
// the recorder.
class Recorder : public IEventListener<events::ScoreChanged> {
public:
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void HandleEvent(const events::ScoreChanged& e) override { _log.push_back(_name + std::to_string(e.score)); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

TEST(EventManager, RaisesToEveryListenerInOrderUntilUnregistered) {
    std::vector<std::string> heard;
    Recorder a(heard, "a"), b(heard, "b");
    EventManager::RegisterListener<events::ScoreChanged>(&a);
    EventManager::RegisterListener<events::ScoreChanged>(&b);
    EventManager::RegisterListener<events::ScoreChanged>(&a); // once only
    EventManager::RaiseEvent(events::ScoreChanged{3});
    EventManager::UnregisterListener<events::ScoreChanged>(&a);
    EventManager::RaiseEvent(events::ScoreChanged{4});
    EventManager::UnregisterListener<events::ScoreChanged>(&b);
    EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b3", "b4"}));
    // Removing the last listener drops the type's entry from the registry instead of leaving an
    // empty list. The registry is static, so a listener left behind here would still be there for
    // a later test, as a pointer to a dead local.
    EXPECT_EQ(EventManager::RegisteredListeners.count(typeid(events::ScoreChanged)), 0u);
}

TEST(EventManager, AnEventWithoutListenersIsLoggedByItsShortName) {
    engine::LogCapture log;
    EventManager::RaiseEvent(events::NobodyListens{});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "There are no subscribers to NobodyListens");
}

TEST(EventManager, AListenerRemovedDuringARaiseIsNotCalled) {
    // Registered before its victim, so its HandleEvent unregisters the victim while the raise is
    // still on its way there.
    struct Remover : IEventListener<events::ScoreChanged> {
        IEventListener<events::ScoreChanged>* victim = nullptr;
        void HandleEvent(const events::ScoreChanged&) override { EventManager::UnregisterListener(victim); }
    } remover;
    std::vector<std::string> heard;
    Recorder victim(heard, "v");
    remover.victim = &victim;
    EventManager::RegisterListener<events::ScoreChanged>(&remover);
    EventManager::RegisterListener<events::ScoreChanged>(&victim);
    EventManager::RaiseEvent(events::ScoreChanged{1});
    EXPECT_TRUE(heard.empty());
    // Only the remover is left to unregister; the victim went during the raise.
    EventManager::UnregisterListener<events::ScoreChanged>(&remover);
}

} // namespace
