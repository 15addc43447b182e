// Outside links are parsed before they open: only the allowed https hosts (default port, no
// credentials) and app schemes pass, and what passes is the parser's own reassembly of the link.
#include "services/LinkPolicy.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LinkPolicyTest, OnlyAllowedHostsAndSchemesPass) {
    const LinkPolicy policy{{"play.google.com"}, {"market"}};
    struct Case {
        const char* link;
        bool allowed;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.a", true},
        {"HTTPS://PLAY.GOOGLE.COM/store", true},
        {"market://details?id=com.a", true},
        {"http://play.google.com/store", false},
        {"https://play.google.com.evil.example/store", false},
        {"https://evil.example/?https://play.google.com/", false},
        {"https://user:secret@play.google.com/store", false},
        {"https://play.google.com@evil.example/", false},
        {"https://play.google.com:8443/store", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://details#Intent;scheme=market;end", false},
        {"data:text/html,<script>", false},
        {"https://play.google.com/store\nLocation: x", false},
        {"https://play.google.com/a b", false},
        {"//play.google.com/store", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string reason;
        const auto checked = policy.Check(c.link, &reason);
        EXPECT_EQ(checked.has_value(), c.allowed) << c.link;
        EXPECT_EQ(reason.empty(), c.allowed) << c.link << ": " << reason;
    }
}

TEST(LinkPolicyTest, EncodedQueryValueCannotAddParametersAndHostsCompareLowerCase) {
    EXPECT_EQ(EncodeQueryValue("Ridge_icon_Main"), "Ridge_icon_Main");
    EXPECT_EQ(EncodeQueryValue("a&b=c#d"), "a%26b%3Dc%23d");
    EXPECT_EQ(ParseUrl("https://Play.Google.com/x")->host, "play.google.com");
    EXPECT_FALSE(ParseUrl("not a url"));
}

}  // namespace
}  // namespace engine
