// The link button hands its address to the URL opener service; a refusal, or no opener at
// all, writes one log line and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/url/UrlOpener.h"
#include "shell/VortelURL.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

// Takes the place of the real URL opener: it records each address and, with works set to false,
// fills in error and returns false. The test provides it as the engine's UrlOpener service and
// calls OpenURL with a working opener, a refusing one and none at all. Log lines add up over these
// steps, so their order matters to the expected counts.
class FakeOpener : public platform::url::UrlOpener {
public:
    bool OpenUrl(const std::string& url, std::string& error) override {
        opened.push_back(url);
        if (!works) error = "xdg-open failed";
        return works;
    }
    std::vector<std::string> opened;
    bool works = true;
};

using VortelURLTest = spectrail::testing::EngineFixture;

}  // namespace

TEST_F(VortelURLTest, TheLinkButtonOpensItsAddressAndAFailureWritesOneLine) {
    FakeOpener opener;
    engine.GetServices().Provide<platform::url::UrlOpener>(&opener);
    VortelURL& link = Make<VortelURL>("VortelURL");
    link.url = "file:///usr/share/spectrail/help/index.html";
    link.OpenURL();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{link.url}));
    EXPECT_EQ(platform::Log::Lines().size(), 0u);

    opener.works = false;
    link.OpenURL();
    EXPECT_EQ(
        platform::Log::Lines(),
        (std::vector<std::string>{"Could not open file:///usr/share/spectrail/help/index.html: xdg-open failed"}));

    engine.GetServices().Provide<platform::url::UrlOpener>(nullptr);
    link.OpenURL();
    // The count includes the line from the refused call above, so 2 means that this call added
    // exactly one.
    EXPECT_EQ(platform::Log::Count("Could not open"), 2) << "no opener: one more line, no crash";
}
