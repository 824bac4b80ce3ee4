import QtQuick
import QtTest
import Corvane

// The plans and promo code screens against the service fake, in both
// languages.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: plansComponent
        PlansScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: promoComponent
        PromoCodeScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "PlansAndPromo"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            TestSupport.useFakePlatform();
        }

        function init() {
            TestSupport.useServiceFake();
            TestSupport.signInToServiceFake(false);
            TestSupport.linksOpen(true);
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function cleanup() {
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
        }

        function open(component, language) {
            TestSupport.setLanguage(language);
            tryCompare(App, "language", language);
            screen = createTemporaryObject(component, root);
            verify(screen);
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function test_plans_in_both_languages_data() {
            return [
                {tag: "en", language: "en", title: "Choose Plan", select: "Select a Plan",
                 pay: "Pay in Telegram", line: "30 days · 3 devices", period: "/ 30d"},
                {tag: "ru", language: "ru", title: "Выбор тарифа", select: "Выбери тариф",
                 pay: "Оплатить в Telegram", line: "30 дн. · 3 устройств", period: "/ 30 дн."}
            ];
        }

        function test_plans_in_both_languages(data) {
            open(plansComponent, data.language);
            compare(findChild(screen, "appBarTitle").text, data.title);
            var first = null;
            tryVerify(function () { first = findChild(screen, "planCard0"); return first !== null; }, 5000);
            compare(findChild(first, "planPrice").text, "199₽");
            verify(first.Accessible.name.indexOf(data.period) > 0, first.Accessible.name);
            var pay = child("payButton");
            compare(pay.text, data.select);
            verify(!pay.enabled);
            mouseClick(first);
            verify(first.selected);
            compare(pay.text, data.pay);
            verify(pay.enabled);
            mouseClick(pay);
            var links = TestSupport.openedLinks();
            verify(links[links.length - 1].indexOf("?start=plans") > 0);
        }

        function test_pay_that_opens_nothing_says_so() {
            open(plansComponent, "en");
            var first = null;
            tryVerify(function () { first = findChild(screen, "planCard0"); return first !== null; }, 5000);
            mouseClick(first);
            TestSupport.linksOpen(false);
            mouseClick(child("payButton"));
            tryVerify(function () { return App.snackBars.showing; });
            compare(App.snackBars.kind, "failure");
            compare(App.snackBars.text, "Payment error: Telegram is not available");
        }

        function test_plans_failure_is_shown() {
            TestSupport.refuseService("/plans", 500, "down");
            TestSupport.signInToServiceFake(false);
            open(plansComponent, "en");
            tryVerify(function () { return child("plansError").visible; }, 5000);
            verify(child("plansError").text.indexOf("500") >= 0);
            verify(!child("featuresCard").visible);
        }

        function test_promo_in_both_languages_data() {
            return [{tag: "en", language: "en"}, {tag: "ru", language: "ru"}];
        }

        function test_promo_in_both_languages(data) {
            open(promoComponent, data.language);
            compare(findChild(screen, "appBarTitle").text, "Промокод");
            var field = child("promoCodeField");
            tryVerify(function () { return field.activeFocus; }, 2000);
            var button = child("promoButton");
            compare(button.text, "Проверить код");
            keyClick(Qt.Key_Return);
            compare(child("promoErrorText").text, "Введи промокод");
            // Spaces and Cyrillic letters have no effect; small letters are capitals.
            keyClick("s");
            keyClick(Qt.Key_Space);
            keyClick("a");
            compare(field.text, "SA");
            compare(child("promoErrorText").visible, false);
            keyClick(Qt.Key_Return);
            compare(child("promoErrorText").text, "Слишком короткий код");
            compare(TestSupport.serviceBodies("/promo/validate").length, 0);
            keyClick("l");
            keyClick("e");
            keyClick("2");
            keyClick("0");
            compare(field.text, "SALE20");
            keyClick(Qt.Key_Return);
            tryVerify(function () { return child("validatedCard").visible; }, 5000);
            compare(TestSupport.serviceBodies("/promo/validate")[0].code, "SALE20");
            compare(child("validatedDescription").text, "20% off any plan");
            compare(button.text, "Активировать");
            // A change hides the card and brings the check back.
            keyClick(Qt.Key_Backspace);
            verify(!child("validatedCard").visible);
            compare(button.text, "Проверить код");
        }

        function test_promo_paste_keeps_the_allowed_characters() {
            open(promoComponent, "en");
            var field = child("promoCodeField");
            field.forceActiveFocus();
            field.insert(0, " wel come-7_ä!" + "X".repeat(40));
            field.textEdited();
            compare(field.text.length, 32);
            compare(field.text.indexOf("WELCOME-7_X"), 0);
        }

        function test_promo_refusal_shows_the_service_reason() {
            open(promoComponent, "en");
            TestSupport.answerService("/promo/validate", 200, '{"valid": false}');
            var field = child("promoCodeField");
            field.forceActiveFocus();
            keyClick("a");
            keyClick("b");
            keyClick("c");
            keyClick(Qt.Key_Return);
            tryCompare(child("promoErrorText"), "text", "Промокод недействителен", 5000);
            verify(!child("validatedCard").visible);
        }
    }
}
