import QtQuick
import QtTest
import Corvane

// The Telegram and e-mail binding sheets, opened from the profile of the
// whole window (Main holds the sheet and dialog hosts) against the service
// fake. Their texts exist in Russian only, in every language.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: mainComponent
        Main {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "AccountSheets"
        when: windowShown

        property var main: null

        function initTestCase() {
            TestSupport.setSession(true, true);
            tryVerify(function () { return App.router && App.router.location === "/home"; }, 5000);
        }

        function init() {
            TestSupport.useServiceFake();
            TestSupport.useFakePlatform();
            TestSupport.signInToServiceFake(false);
            App.router.go("/profile");
            tryVerify(function () { return App.router && App.router.location === "/profile"; }, 5000);
            main = createTemporaryObject(mainComponent, root);
            verify(main);
            tryVerify(function () { return visibleChild(main, "profileName") !== null
                                    && visibleChild(main, "profileName").text === "Demo"; }, 5000);
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function cleanup() {
            TestSupport.answerDialog(false);
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
        }

        // The first visible item with this name under parent.
        function visibleChild(parent, name) {
            if (!parent)
                return null;
            var kids = parent.children;
            for (var i = 0; i < kids.length; ++i) {
                var kid = kids[i];
                if (!kid.visible)
                    continue;
                if (kid.objectName === name)
                    return kid;
                var found = visibleChild(kid, name);
                if (found)
                    return found;
            }
            return null;
        }

        function sheet() {
            var loader = findChild(main, "sheetHost");
            return loader ? loader.item : null;
        }

        function inSheet(name) {
            var item = null;
            // The sheet's content lives in the window's overlay, not among
            // the host's visual children.
            tryVerify(function () {
                item = sheet() ? findChild(sheet(), name) : null;
                return item !== null && item.visible;
            }, 5000, "sheet item " + name);
            return item;
        }

        function openFromRow(rowName) {
            var row = visibleChild(main, rowName);
            verify(row, rowName);
            var scroller = visibleChild(main, "profileScroller");
            var y = row.mapToItem(scroller.contentItem, 0, 0).y;
            scroller.contentY = Math.max(0, Math.min(y - 200, scroller.contentHeight - scroller.height));
            waitForRendering(main);
            tryVerify(function () { return row.enabled; }, 5000);
            mouseClick(row);
            var bottom = findChild(sheet(), "bottomSheet");
            tryVerify(function () { return sheet() !== null; }, 3000);
            bottom = findChild(sheet(), "bottomSheet");
            tryCompare(bottom, "opened", true, 3000);
        }

        function sheetGone() {
            tryVerify(function () { return sheet() === null; }, 3000, "sheet closed");
        }

        function typeInto(item, text) {
            item.forceActiveFocus();
            item.selectAll();
            keySequence(StandardKey.Delete);
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }

        function test_email_binding_in_both_languages_data() {
            return [{tag: "en", language: "en"}, {tag: "ru", language: "ru"}];
        }

        function test_email_binding_in_both_languages(data) {
            TestSupport.setLanguage(data.language);
            tryCompare(App, "language", data.language);
            openFromRow("emailRow");
            var field = inSheet("bindEmailField");
            compare(inSheet("bindEmailButton").text, "Отправить код");
            compare(inSheet("closeEmailSheetButton").text, "Закрыть");
            tryVerify(function () { return field.activeFocus; }, 2000, "the e-mail field has the keyboard");

            // Refused locally.
            typeInto(field, "user@mail");
            keyClick(Qt.Key_Return);
            compare(inSheet("bindEmailError").text, "Введи корректную почту.");
            compare(TestSupport.serviceBodies("/me/email/bind/request").length, 0);

            typeInto(field, " New@Corvane.test ");
            keyClick(Qt.Key_Return);
            var code = inSheet("bindCodeField");
            compare(TestSupport.serviceBodies("/me/email/bind/request")[0].email, "new@corvane.test");
            verify(!field.enabled);
            tryCompare(inSheet("bindEmailButton"), "text", "Подтвердить почту");
            tryVerify(function () { return code.activeFocus; }, 2000, "the code field has the keyboard");

            typeInto(code, "111111");
            keyClick(Qt.Key_Return);
            tryCompare(inSheet("bindEmailError"), "text",
                       "Проверь почту и код. Если код истёк, запроси новый.", 5000);

            typeInto(code, "123456");
            mouseClick(inSheet("bindEmailButton"));
            sheetGone();
            tryCompare(visibleChild(main, "emailRow"), "subtitle", "new@corvane.test · подтверждена", 5000);
        }

        function test_change_email_returns_to_the_address() {
            openFromRow("emailRow");
            typeInto(inSheet("bindEmailField"), "x@corvane.test");
            keyClick(Qt.Key_Return);
            var code = inSheet("bindCodeField");
            typeInto(code, "12");
            mouseClick(inSheet("changeEmailButton"));
            tryVerify(function () { return inSheet("bindEmailField").enabled; });
            verify(!code.visible);
            compare(code.text, "");
            mouseClick(inSheet("closeEmailSheetButton"));
            sheetGone();
        }

        function test_telegram_unlink_asks_once_then_unbinds() {
            openFromRow("telegramRow");
            compare(inSheet("boundName").text, "Привязан: @corvane_demo");
            var unlink = inSheet("unlinkButton");
            compare(unlink.text, "Отвязать");
            var model = inSheet("telegramBindSheet").viewModel;
            mouseClick(unlink);
            tryVerify(function () { return TestSupport.dialogShowing(); }, 3000);
            compare(TestSupport.dialogTitle(), "Отвязать Telegram?");
            // A second press while the question is open asks nothing more.
            model.unlink();
            TestSupport.answerDialog(true);
            sheetGone();
            tryVerify(function () { return App.snackBars.showing && App.snackBars.text === "Telegram отвязан"; },
                      3000);
            verify(!TestSupport.dialogShowing(), "no second question");
            compare(TestSupport.serviceBodies("/me/telegram/unlink").length, 1);
            tryCompare(visibleChild(main, "telegramRow"), "trailingText", "Не привязан", 5000);
        }

        function test_telegram_open_bot_shows_the_manual_code() {
            openFromRow("telegramRow");
            inSheet("boundName");
            // The status read again says it is not bound (unbound elsewhere).
            TestSupport.answerService("/me/telegram/bind/status", 200, '{"bound": false}');
            inSheet("telegramBindSheet").viewModel.check();
            var open = inSheet("openBotButton");
            compare(open.text, "Открыть бота");
            compare(inSheet("checkBindingButton").text, "Я уже привязал — проверить статус");
            TestSupport.linksOpen(false);
            mouseClick(open);
            var box = inSheet("manualBindingBox");
            var code = inSheet("manualBindingCode").text;
            verify(code.length > 0);
            compare(inSheet("manualBindingLine").text, "В боте @corvanevpn_bot: /bind " + code);
            tryVerify(function () { return App.snackBars.showing; }, 3000);
            verify(App.snackBars.text.indexOf("Не удалось открыть Telegram. Код " + code) === 0,
                   App.snackBars.text);
            compare(TestSupport.clipboardText(), code);
            verify(box.visible);
            TestSupport.linksOpen(true);
        }
    }
}
