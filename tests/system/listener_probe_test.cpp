/*
 * port_is_open asks nc whether a TCP port accepts connections, passing `-z -G <seconds> host
 * port`. One test runs a real listener process and watches the answer change. Another uses the
 * fake nc answering "closed" and checks from its log how the timeout, host and port are written. A
 * missing nc surfaces as a CommandStartError.
 */
#include "support/fake_tools_test.h"
#include "system/command.h"
#include "system/listener_probe.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

using ListenerProbe = FakeToolsTest;

} // namespace

TEST_F(ListenerProbe, SeesARealListenerAndNoListener) {
    const int port = free_tcp_port();
    // Nothing has bound the fresh port yet, so the probe must report it closed.
    EXPECT_FALSE(port_is_open(port));

    QProcess listener;
    listener.start(QStringLiteral(QV_FAKE_LISTENER), {QStringLiteral("-p"), QString::number(port)});
    ASSERT_TRUE(listener.waitForStarted());
    // A started process has not necessarily bound the port yet, so the probe is polled until it
    // succeeds.
    ASSERT_TRUE(wait_until([&] { return port_is_open(port); }));
    listener.kill();
    listener.waitForFinished();
    // Once the listener is gone, the same port must read as closed again.
    EXPECT_FALSE(port_is_open(port));
}

TEST_F(ListenerProbe, PassesWholeSecondsHostAndPortToNc) {
    env.set("QV_FAKE_NC", QStringLiteral("closed"));
    // The timeout is cut down to whole seconds, with a floor of 1. For example, 2.9 gives 2, while
    // 0.5, 0.0 and -3.0 all give 1.
    const std::pair<double, QString> timeouts[] = {{1.0, "1"}, {2.9, "2"},  {0.5, "1"},
                                                   {0.0, "1"}, {-3.0, "1"}, {7.0, "7"}};
    QStringList expected;
    for (const auto& [timeout, seconds] : timeouts) {
        EXPECT_FALSE(port_is_open(2222, QStringLiteral("127.0.0.1"), timeout));
        expected << QStringLiteral("-z -G %1 127.0.0.1 2222").arg(seconds);
    }
    port_is_open(70000);
    port_is_open(-5, QStringLiteral("localhost"));
    expected << QStringLiteral("-z -G 1 127.0.0.1 70000") << QStringLiteral("-z -G 1 localhost -5");
    EXPECT_EQ(world.log(QStringLiteral("nc")), expected);
}

TEST_F(ListenerProbe, MissingNcIsAPlatformError) {
    env.set("PATH", world.path(QStringLiteral("empty")));
    // Unlike the settings opener, a missing nc throws instead of returning an outcome.
    EXPECT_THROW(port_is_open(2222), CommandStartError);
}
