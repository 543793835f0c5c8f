// Scene events: listeners in the order added, removal, and a throwing listener not stopping the rest.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/SceneEvent.h"

using namespace engine;

TEST(SceneEventTest, ListenersRunInOrderAndAThrowingOneDoesNotStopTheOthers) {
    LogCapture log;
    SceneEvent e;
    std::vector<int> calls;
    e.AddListener([&] { calls.push_back(1); });
    int second = e.AddListener([&] { calls.push_back(2); });
    e.AddListener([&] { throw std::runtime_error("boom"); });
    e.AddListener([&] {
        calls.push_back(4);
        // Added while invoking: runs from the next invocation on.
        e.AddListener([&] { calls.push_back(5); });
    });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(log.Contains("boom"));
    calls.clear();
    e.RemoveListener(second);
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 5}));
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(e.ListenerCount(), 0u);
}
