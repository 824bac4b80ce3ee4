import QtQuick
import QtTest
import Corvane

// The referral screen: the referral view of the demo account and the
// partner view of the partner account, in both languages.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: screenComponent
        ReferralScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "ReferralScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            TestSupport.useFakePlatform();
        }

        function cleanup() {
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function open(partner, language) {
            TestSupport.useServiceFake();
            TestSupport.signInToServiceFake(partner);
            TestSupport.setLanguage(language);
            tryCompare(App, "language", language);
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function test_referral_view_data() {
            return [
                {tag: "en", language: "en", title: "Referral program",
                 banner: "For each friend who subscribes — +7 days to yours!", earned: "+7 d",
                 share: "Share link", copied: "Link copied"},
                {tag: "ru", language: "ru", title: "Реферальная программа",
                 banner: "За каждого друга, оформившего подписку — +7 дней к твоей!", earned: "+7 дн.",
                 share: "Поделиться ссылкой", copied: "Ссылка скопирована"}
            ];
        }

        function test_referral_view(data) {
            open(false, data.language);
            tryCompare(child("referralCode"), "text", "DEMO42", 5000);
            compare(findChild(screen, "appBarTitle").text, data.title);
            compare(child("referralBannerText").text, data.banner);
            compare(child("invitedFigure").value, "3");
            compare(child("earnedFigure").value, data.earned);
            verify(child("referralView").visible);
            verify(!child("partnerView").visible);
            var share = child("shareLinkButton");
            compare(share.text, data.share);
            mouseClick(share);
            compare(TestSupport.clipboardText(), "https://t.me/corvanevpn_bot?start=ref_DEMO42");
            tryCompare(App.snackBars, "text", data.copied);
        }

        function test_without_a_code_nothing_is_shared() {
            TestSupport.useServiceFake();
            TestSupport.answerService("/referrals", 200, '{"total_referred": 1}');
            TestSupport.signInToServiceFake(false);
            screen = createTemporaryObject(screenComponent, root);
            tryCompare(child("referralCode"), "text", "—", 5000);
            verify(!child("shareLinkButton").enabled);
            verify(!child("copyLinkButton").enabled);
        }

        function test_referral_failure_is_shown() {
            TestSupport.useServiceFake();
            TestSupport.refuseService("/referrals", 500, "down");
            TestSupport.signInToServiceFake(false);
            screen = createTemporaryObject(screenComponent, root);
            tryVerify(function () { return child("referralError").visible; }, 5000);
            verify(child("referralError").text.indexOf("Error: ") === 0, child("referralError").text);
        }

        function test_partner_view_data() {
            return [
                {tag: "en", language: "en", title: "Partner Program",
                 share: "Your share: 20% of every payment from invited users",
                 status: "Status: approved"},
                {tag: "ru", language: "ru", title: "Партнёрская программа",
                 share: "Твой процент: 20% с каждой оплаты приглашённого пользователя",
                 status: "Статус: approved"}
            ];
        }

        function test_partner_view(data) {
            open(true, data.language);
            tryVerify(function () { return child("partnerView").visible; }, 5000);
            compare(findChild(screen, "appBarTitle").text, data.title);
            var shareText = null;
            tryVerify(function () { shareText = findChild(screen, "partnerShare"); return shareText !== null; });
            compare(shareText.text, data.share);
            compare(findChild(screen, "partnerStatus").text, data.status);
            compare(findChild(screen, "partnerFigure0").Accessible.name.indexOf("1500.50 ₽") > 0, true);
            verify(!child("referralView").visible);
        }

        function test_partner_reload_failure_keeps_the_view() {
            open(true, "en");
            tryVerify(function () { return child("partnerView").visible; }, 5000);
            TestSupport.refuseService("/partner/me", 500, "down");
            child("partnerView").forceActiveFocus();
            keyClick(Qt.Key_F5);
            var error = null;
            tryVerify(function () { error = findChild(screen, "partnerError"); return error && error.visible; },
                      5000);
            verify(child("partnerView").visible);
            mouseClick(findChild(screen, "partnerRetryButton"));
            tryVerify(function () { return !findChild(screen, "partnerError").visible; }, 5000);
            verify(child("partnerView").visible);
        }
    }
}
