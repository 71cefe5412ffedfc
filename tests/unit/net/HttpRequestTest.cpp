#include "net/HttpRequest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvane {
namespace {

std::optional<TransportError::Kind> problemOf(const QString &url)
{
    HttpRequest request;
    request.url = QUrl(url);
    const auto problem = request.problem();
    return problem ? std::optional(problem->kind()) : std::nullopt;
}

TEST(HttpRequestTest, OnlyAbsoluteHttpAndHttpsAddressesCanBeSent)
{
    for (const char *url : {"http://host", "https://host:8443/path?query#fragment", "HTTPS://HOST/",
                            "http://[::1]:80/", "http://user:secret@host/"})
        EXPECT_EQ(problemOf(QString::fromLatin1(url)), std::nullopt) << url;
    for (const char *url : {"", "/path", "host/path", "ftp://host/", "file:///etc/passwd", "http:///path",
                            "javascript:alert(1)", "http://host:99999/"})
        EXPECT_EQ(problemOf(QString::fromLatin1(url)), TransportError::Kind::invalidUrl) << url;
}

TEST(HttpRequestTest, MethodIsAToken)
{
    HttpRequest request;
    request.url = QUrl(u"http://host/"_s);
    for (const char *method : {"", "GET /", "GET\r\n"}) {
        request.method = method;
        const auto problem = request.problem();
        ASSERT_TRUE(problem) << method;
        EXPECT_EQ(problem->kind(), TransportError::Kind::invalidRequest);
    }
}

} // namespace
} // namespace morvane
