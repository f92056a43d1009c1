#include "http/request_guard.h"

#include <gtest/gtest.h>

#include "base/url_encoding.h"

namespace orlune::testing {
namespace {

bool CouldChange(const char* method, const char* query) {
  return CouldChangeSomething({method, "/a.asp", query, {}, {}}, DecodeQuery(query));
}

TEST(RequestGuard, KnowsWhatCouldChangeSomething) {
  for (const char* query : {"p=e&act=delete", "p=e&a%63t=x", "p=%6C", "p=l", "act=&act=x"})
    EXPECT_TRUE(CouldChange("GET", query)) << query;
  for (const char* query : {"", "p=c&cd=3/15/2004", "p=ll"}) EXPECT_FALSE(CouldChange("GET", query)) << query;
  EXPECT_TRUE(CouldChange("HEAD", "p=l"));
  EXPECT_TRUE(CouldChange("POST", ""));
}

struct Origin {
  const char* Site;
  const char* Origin;
  bool IsOverHttps = false;
  const char* Referer = "";
};

bool IsForeign(const Origin& origin) {
  RequestMessage request{"POST", "/a.asp", "", {}, {}};
  request.Headers.Set("Host", "calendar.example:8080");
  request.Headers.Set("Sec-Fetch-Site", origin.Site);
  request.Headers.Set("Origin", origin.Origin);
  request.Headers.Set("Referer", origin.Referer);
  return ComesFromAnotherSite(request, origin.IsOverHttps);
}

TEST(RequestGuard, KnowsRequestsOfOtherSites) {
  const Origin own[] = {{"", ""},
                        {"none", ""},
                        {"same-origin", "http://evil.example"},
                        {"", "http://calendar.example:8080"},
                        {"", "HTTPS://Calendar.example:8080", true},
                        {"same-origin", "http://calendar.example:8080", true},
                        {"", "", false, "http://calendar.example:8080"},
                        {"", "", false, "http://calendar.example:8080/a.asp?p=c"},
                        {"", "", true, "https://calendar.example:8080?p=c"},
                        {"none", "", false, "http://evil.example/"},
                        {"", "http://calendar.example:8080", false, "http://evil.example/"}};
  for (const Origin& origin : own)
    EXPECT_FALSE(IsForeign(origin)) << origin.Site << origin.Origin << origin.Referer;
  const Origin foreign[] = {{"cross-site", "http://calendar.example:8080"},
                            {"same-site", ""},
                            {"", "http://calendar.example"},
                            {"", "http://calendar.example:8080.evil.example"},
                            {"", "http://evil.example"},
                            {"", "null"},
                            {"", "http://calendar.example:8080", true},
                            {"", "", false, "http://evil.example/http://calendar.example:8080/"},
                            {"", "", false, "http://calendar.example:8081/a.asp"},
                            {"", "", true, "http://calendar.example:8080/"},
                            {"", "", false, "http://calendar.example:8080@evil.example/"}};
  for (const Origin& origin : foreign)
    EXPECT_TRUE(IsForeign(origin)) << origin.Site << origin.Origin << origin.Referer;
}

}  // namespace
}  // namespace orlune::testing
