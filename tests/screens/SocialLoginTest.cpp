#include "screens/SocialLogin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "Halyard/PrefKeys.h"
#include "engine/Preferences.h"
#include "events/AnalyticsEventCatalogue.h"
#include "platform/desktop/SocialSdk.h"
#include "rewards/SocialBonus.h"
#include "support/NextRun.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

// A first launch has just marked the bonus as due; the stand-in answers after 0.2 s.
class SocialLoginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::OpenInMemory();
        // Without this mark a login pays nothing, so each 500 coins expected below depends on it.
        PrefKeys::Show_Social_Tooltip.Set(1);
        bankroll = 2000;
    }

    // The hooks capture the fixture and the bankroll is changed in place, so neither a SocialLogin
    // nor an answer still owed to it may outlive the fixture. Several logins made in one test
    // share the same bankroll and recorders.
    std::unique_ptr<SocialLogin> MakeLogin() {
        SocialLogin::Hooks hooks;
        hooks.bonusPaid = [this](int coins) { bonuses.push_back(coins); };
        hooks.track = [this](const std::string& id) { tracked.push_back(id); };
        hooks.setTimeScale = [this](float scale) { timeScales.push_back(scale); };
        hooks.sendUserData = [this](const UserData& user) { reports.push_back(user); };
        return std::make_unique<SocialLogin>(
            bankroll, SocialLogin::InviteMessage("Deuces Wild Ferrow", "Deuces Wild"), hooks);
    }
    // Lets the stand-in deliver everything it owes, answer after answer.
    static void Settle() {
        // An answer can set off the next request, so one Update is not enough. Each step of 0.25 s
        // is longer than the default 0.2 s wait, and the limit of 20 steps (5 s of simulated time)
        // keeps an endless chain from hanging the test.
        for (int i = 0; i < 20 && SocialSdk::Instance().HasPendingAnswers(); ++i) {
            SocialSdk::Instance().Update(0.25f);
        }
    }
    // Replaces the whole option set: whatever is not named here goes back to its default.
    void Configure(SocialLoginOutcome outcome, std::vector<std::string> friends = {}) {
        SocialStandInOptions o;
        o.login = outcome;
        o.inviteRecipients = std::move(friends);
        SocialSdk::Instance().Configure(o);
    }

    std::int64_t bankroll = 0;
    std::vector<int> bonuses;
    std::vector<std::string> tracked;
    std::vector<float> timeScales;
    std::vector<UserData> reports;
};

TEST_F(SocialLoginTest, InitialisesOnceThenReportsActivations) {
    auto login = MakeLogin();
    login->InitSdk();
    EXPECT_FALSE(SocialSdk::Instance().IsInitialized());  // the answer comes on a later frame
    Settle();
    EXPECT_TRUE(SocialSdk::Instance().IsInitialized());
    EXPECT_EQ(SocialSdk::Instance().Asked().activations, 1);
    MakeLogin()->InitSdk();  // the screen again: no second initialisation
    // Nothing is pending and the count has already reached 2 without another Settle, so an
    // activation on an initialised SDK is reported at once.
    EXPECT_FALSE(SocialSdk::Instance().HasPendingAnswers());
    EXPECT_EQ(SocialSdk::Instance().Asked().activations, 2);
}

TEST_F(SocialLoginTest, AFailedInitialisationIsOnlyLogged) {
    SocialStandInOptions o;
    o.initFailure = true;
    SocialSdk::Instance().Configure(o);
    test::LogCapture log;
    MakeLogin()->InitSdk();
    Settle();
    EXPECT_FALSE(SocialSdk::Instance().IsInitialized());
    EXPECT_EQ(log.Count("Failed to initialise the social SDK"), 1u);
    EXPECT_EQ(SocialSdk::Instance().Asked().activations, 0);
}

TEST_F(SocialLoginTest, FirstLoginPaysTheBonusOnceAndReportsTheProfile) {
    Configure(SocialLoginOutcome::Grant);
    auto login = MakeLogin();
    login->InitSdk();
    Settle();
    // One press runs the whole chain: token refresh, login dialog, bonus, then the profile query
    // whose answer becomes the report. Settle has to follow it through to the end before anything
    // is checked.
    login->InviteFriends();
    Settle();
    EXPECT_EQ(SocialSdk::Instance().Asked().lastLoginPermissions,
              (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(bonuses, std::vector<int>{500});
    EXPECT_EQ(bankroll, 2500);
    EXPECT_EQ(PrefKeys::coins.Get(), "2500");
    // Paying clears the mark, and this is what stops a second payment.
    EXPECT_EQ(PrefKeys::Show_Social_Tooltip.Get(), 0);
    EXPECT_EQ(SocialSdk::Instance().Asked().graphQueries,
              std::vector<std::string>{"/me?fields=first_name,last_name,email"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].firstName, "Sam");
    EXPECT_EQ(reports[0].email, "sam.player@example.com");
    EXPECT_EQ(reports[0].userId, "100000000000001");
    // After a successful login the invite dialog does not follow; the login dialog hid the
    // game and gave it back.
    EXPECT_EQ(SocialSdk::Instance().Asked().appRequests, 0);
    EXPECT_EQ(timeScales, (std::vector<float>{0.0f, 1.0f}));

    // Logged in with "email" now: the button goes straight to the invite dialog.
    login->InviteFriends();
    Settle();
    EXPECT_EQ(SocialSdk::Instance().Asked().logins, 1);
    EXPECT_EQ(SocialSdk::Instance().Asked().appRequests, 1);

    // A new login later (another run, token gone) pays nothing.
    SocialSdk::Instance().LogOut();
    // A fresh SocialLogin remembers nothing of the first payment, so the unchanged 2500 shows that
    // the cleared preference, not the object, guards the bonus.
    auto later = MakeLogin();
    later->InviteFriends();
    Settle();
    EXPECT_EQ(SocialSdk::Instance().Asked().logins, 2);
    EXPECT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bankroll, 2500);
}

// The bonus hangs on the login alone, while the profile query also needs the "email" permission.
// Without it the query is not even asked.
TEST_F(SocialLoginTest, WithoutEmailTheBonusIsPaidButNothingIsSent) {
    Configure(SocialLoginOutcome::NoEmail);
    auto login = MakeLogin();
    login->InviteFriends();
    Settle();
    EXPECT_EQ(bonuses, std::vector<int>{500});
    EXPECT_TRUE(SocialSdk::Instance().Asked().graphQueries.empty());
    EXPECT_TRUE(reports.empty());
    // The token lacks "email", so the next press asks for a login again (and pays nothing).
    login->InviteFriends();
    Settle();
    EXPECT_EQ(SocialSdk::Instance().Asked().logins, 2);
    EXPECT_EQ(bonuses.size(), 1u);
}

TEST_F(SocialLoginTest, CancelOrFailureShowsTheInviteDialogAndPaysNothing) {
    test::NextRun run;
    for (const SocialLoginOutcome outcome :
         {SocialLoginOutcome::Cancel, SocialLoginOutcome::Failure}) {
        // Both rounds expect exactly one app request, so the counters must not carry over from the
        // first outcome to the second.
        run.Restart();  // a stand-in that has answered nothing yet
        Configure(outcome);
        auto login = MakeLogin();
        login->InviteFriends();
        Settle();
        EXPECT_TRUE(bonuses.empty());
        EXPECT_EQ(bankroll, 2000);
        // The mark survives a cancelled or failed login, so a later successful one can still pay.
        EXPECT_EQ(PrefKeys::Show_Social_Tooltip.Get(), 1);
        EXPECT_EQ(SocialSdk::Instance().Asked().appRequests, 1);
        // The message is built from the two names given in MakeLogin: the first is used as it
        // stands, the second appears in lower case.
        EXPECT_EQ(SocialSdk::Instance().Asked().lastRequestTitle, "Invite Friends");
        EXPECT_EQ(SocialSdk::Instance().Asked().lastRequestMessage,
                  "Get Deuces Wild Ferrow, the #1 deuces wild game on mobile!");
    }
}

TEST_F(SocialLoginTest, InvitesAreTrackedOncePlusOncePerFriend) {
    SocialStandInOptions o;
    o.loggedIn = true;
    o.inviteRecipients = {"f1", "f2", "f3"};
    SocialSdk::Instance().Configure(o);
    auto login = MakeLogin();
    login->InviteFriends();
    Settle();
    // One event for the invitation itself plus one for each of the three recipients, with the
    // invitation first.
    ASSERT_EQ(tracked.size(), 4u);
    EXPECT_EQ(tracked[0], AnalyticsEventCatalogue::PLAYERS_INVITING_SOCIAL_FRIENDS);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(tracked[i], AnalyticsEventCatalogue::NUMBER_OF_SOCIAL_FRIENDS_INVITED);
    }
    // Nobody picked: logged, nothing tracked.
    SocialSdk::Instance().Configure(SocialStandInOptions{});
    tracked.clear();
    test::LogCapture log;
    login->InviteFriends();
    Settle();
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(log.Count("No friend invited"), 1u);
}

// Here the permission is granted but the profile comes back incomplete. One missing value holds
// back the whole report, yet the bonus is paid all the same.
TEST_F(SocialLoginTest, AProfileWithoutEveryValueSendsNothing) {
    SocialStandInOptions o;
    o.email = "";  // the account has no address
    SocialSdk::Instance().Configure(o);
    test::LogCapture log;
    auto login = MakeLogin();
    login->InviteFriends();
    Settle();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(log.Count("nothing is sent"), 1u);
    EXPECT_EQ(bonuses.size(), 1u);
}

TEST_F(SocialLoginTest, ALoginAnsweredAfterTheScreenHasGoneStillPays) {
    Configure(SocialLoginOutcome::Grant);
    auto login = MakeLogin();
    login->InviteFriends();
    SocialSdk::Instance().Update(0.25f);  // the token refresh answers, the login dialog opens
    // The login answer is still owed when its SocialLogin is destroyed. Its callback must
    // therefore work without that object: it still pays into the bankroll, saves the coins and
    // sends the report, and leaves out only the bonusPaid hook.
    login.reset();
    Settle();
    EXPECT_EQ(bankroll, 2500);
    EXPECT_EQ(PrefKeys::coins.Get(), "2500");
    EXPECT_TRUE(bonuses.empty());  // no screen left to announce it
    EXPECT_EQ(reports.size(), 1u);
}

TEST(SocialStandInOptions, ReadsItsSectionAndKeepsDefaultsForBadValues) {
    test::LogCapture log;
    const auto o = SocialStandInOptions::FromJson(
        nlohmann::json::parse(R"({"login":"noEmail","loggedIn":true,"email":"a@b.example",
                                   "inviteRecipients":["x"],"answerSeconds":"soon",
                                   "initFailure":1})"),
        "vpoker.json");
    EXPECT_EQ(o.login, SocialLoginOutcome::NoEmail);
    EXPECT_TRUE(o.loggedIn);
    EXPECT_EQ(o.email, "a@b.example");
    EXPECT_EQ(o.inviteRecipients, std::vector<std::string>{"x"});
    // A value of the wrong type is logged under its key and leaves the default in place, without
    // spoiling the valid entries beside it. The number 1 does not count as a boolean.
    EXPECT_FLOAT_EQ(o.answerSeconds, 0.2f);
    EXPECT_FALSE(o.initFailure);
    EXPECT_EQ(log.Count("\"social\".answerSeconds"), 1u);
    EXPECT_EQ(log.Count("\"social\".initFailure"), 1u);
    const auto bad = SocialStandInOptions::FromJson(nlohmann::json::parse(R"({"login":"maybe"})"),
                                                    "vpoker.json");
    EXPECT_EQ(bad.login, SocialLoginOutcome::Grant);
}

TEST(SocialBonus, PaidOnlyWhileDueAndNeverWraps) {
    Preferences::OpenInMemory();
    std::int64_t bankroll = 100;
    EXPECT_EQ(SocialBonus::OnLoggedIn(bankroll), 0);  // never marked due (not a fresh install)
    EXPECT_EQ(bankroll, 100);
    PrefKeys::Show_Social_Tooltip.Set(1);
    // Only 10 coins fit below the maximum, so adding 500 would overflow by 490. The bankroll stops
    // at the maximum instead, while the call still returns the full 500 and uses up the mark.
    bankroll = std::numeric_limits<std::int64_t>::max() - 10;
    EXPECT_EQ(SocialBonus::OnLoggedIn(bankroll), 500);
    EXPECT_EQ(bankroll, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(SocialBonus::IsPending());
}

}  // namespace
}  // namespace vp
