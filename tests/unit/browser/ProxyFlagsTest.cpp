#include "browser/pages/ProxyFlags.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

QByteArray flags(const QList<std::pair<QString, QString>> &variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return proxyFlags(environment);
}

TEST(ProxyFlagsTest, WithoutAProxyThereIsNothingToSay)
{
    EXPECT_EQ(flags({}), "");
    EXPECT_EQ(flags({{"http_proxy", ""}, {"no_proxy", "a.test"}}), "");
    EXPECT_EQ(flags({{"http_proxy", "http://"}}), "");
    EXPECT_EQ(flags({{"http_proxy", "no proxy at all"}}), "");
}

TEST(ProxyFlagsTest, EverySchemeGoesItsWay)
{
    EXPECT_EQ(flags({{"http_proxy", "http://one.test:3128/"}}), " --proxy-server=http=http://one.test:3128");
    EXPECT_EQ(flags({{"HTTPS_PROXY", "two.test"}}), " --proxy-server=https=http://two.test:1080");
    EXPECT_EQ(flags({{"all_proxy", "socks5h://three.test"}, {"https_proxy", "https://two.test:443"}}),
              " --proxy-server=http=socks5://three.test:1080;https=https://two.test:443");
    EXPECT_EQ(flags({{"HTTP_PROXY", "http://stranger.test"}}), "") << "which others may set";
}

TEST(ProxyFlagsTest, NamesAndPasswordsAreLeftOut)
{
    EXPECT_EQ(flags({{"http_proxy", "http://ann:secret@one.test:8080"}}),
              " --proxy-server=http=http://one.test:8080");
}

TEST(ProxyFlagsTest, SomeHostsAreReachedPastIt)
{
    EXPECT_EQ(flags({{"http_proxy", "one.test:1"}, {"no_proxy", "a.test, .b.test,,127.0.0.0/8"}}),
              " --proxy-server=http=http://one.test:1 --proxy-bypass-list=a.test;*.a.test;b.test;*.b.test;"
              "127.0.0.0/8");
    EXPECT_EQ(flags({{"http_proxy", "one.test:1"}, {"NO_PROXY", "*"}}), "");
}

TEST(ProxyFlagsTest, NoOtherFlagCanBeSmuggledIn)
{
    EXPECT_EQ(flags({{"http_proxy", "http://one.test --no-sandbox"}}), "");
    EXPECT_EQ(flags({{"http_proxy", "one.test:1"}, {"no_proxy", "a --no-sandbox,\"b"}}),
              " --proxy-server=http=http://one.test:1");
}

} // namespace
} // namespace morvane
