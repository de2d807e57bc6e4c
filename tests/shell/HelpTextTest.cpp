// HelpText: our help page's HTML as pages of plain text, one a heading; and the real shipped
// page, which the help panel shows where no browser opens, has every heading's page.
#include "shell/HelpText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/FileSystem.h"

using spectrail::HelpText;

TEST(HelpTextTest, HeadingsStartPagesAndTagsBecomeLines) {
    const struct {
        const char* html;
        std::vector<std::string> pages;
    } cases[] = {
        {"<h1>Game</h1><p>Hello   <b>you</b>\n there &rarr;</p>", {"Game\nHello you there \u2192"}},
        {"<title>x</title><style>p{}</style><h1>A</h1><p>one</p><h2>B</h2><ul><li>x &amp; "
         "y</li><li>&lt;z&gt;</li></ul>",
         {"A\none", "B\n\u2022 x & y\n\u2022 <z>"}},
        {"<p>before</p><h2>Keys</h2><table><tr><td>P</td><td>pause</td></tr></table>", {"before", "Keys\nP  pause"}},
        {"<h2></h2><h2>  </h2>", {}},
        {"unclosed <b", {"unclosed"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpText::Pages(c.html), c.pages) << c.html;
}

TEST(HelpTextTest, TheShippedPageHasAPageAHeading) {
    std::string html;
    ASSERT_TRUE(
        platform::storage::FileSystem::ReadText(std::string(SPECTRAIL_SOURCE_DIR) + "/assets/help/index.html", html));
    const std::vector<std::string> pages = HelpText::Pages(html);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1].rfind("Controls\n", 0), 0u) << pages[1];
    for (const std::string& page : pages) EXPECT_EQ(page.find('<'), std::string::npos) << page;
}
