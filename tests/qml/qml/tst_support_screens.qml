import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets; the linter
// cannot see it, nor the methods of App.router and App.snackBars.
// qmllint disable unqualified
// qmllint disable type

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: listComponent
        SupportListScreen {
            anchors.fill: parent
        }
    }
    Component {
        id: newComponent
        SupportNewScreen {
            anchors.fill: parent
        }
    }
    Component {
        id: threadComponent
        SupportThreadScreen {
            anchors.fill: parent
            routeArguments: ({id: 7})
        }
    }

    TestCase {
        name: "SupportScreens"
        when: windowShown

        function initTestCase() {
            TestSupport.useServiceFake();
            TestSupport.signInToServiceFake();
        }

        function init() {
            TestSupport.useServiceFake();
            while (App.snackBars.showing)
                App.snackBars.dismiss();
        }

        function useLanguage(code) {
            TestSupport.setLanguage(code);
            tryCompare(App, "language", code);
        }

        function make(component) {
            var screen = createTemporaryObject(component, root);
            verify(screen);
            return screen;
        }

        function child(screen, name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function typeInto(item, text) {
            item.forceActiveFocus();
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }

        // Russian in every language.
        function test_list_in_both_languages_data() {
            return [{tag: "en", language: "en"}, {tag: "ru", language: "ru"}];
        }

        function test_list_in_both_languages(data) {
            useLanguage(data.language);
            var screen = make(listComponent);
            compare(findChild(screen, "appBarTitle").text, "Обращения");
            tryVerify(function () { return screen.viewModel.tickets.length > 0; }, 5000);
            var ticket = screen.viewModel.tickets[screen.viewModel.tickets.length - 1];
            compare(ticket.id, 7);
            compare(ticket.statusLabel, "Решён");
            compare(ticket.priorityLabel, "Обычный");
            compare(ticket.date.length, 5);  // two days old: day and month
            compare(TestSupport.accessibleInfo(child(screen, "supportAdd")).name, "Создать обращение");
        }

        function test_list_error_and_retry() {
            var screen = make(listComponent);
            tryVerify(function () { return screen.viewModel.tickets.length > 0; }, 5000);
            TestSupport.refuseService("/support", 502, "");
            keyClick(Qt.Key_F5);
            tryVerify(function () { return findChild(screen, "supportErrorText") !== null; }, 5000);
            compare(child(screen, "supportErrorText").text, "Ошибка сервера. Попробуй позже.");
            mouseClick(child(screen, "supportRetry"));
            tryVerify(function () { return screen.viewModel.tickets.length > 0; }, 5000);
        }

        function test_new_form_validates_on_send_data() {
            return [{tag: "en", language: "en"}, {tag: "ru", language: "ru"}];
        }

        function test_new_form_validates_on_send(data) {
            useLanguage(data.language);
            var screen = make(newComponent);
            compare(findChild(screen, "appBarTitle").text, "Новое обращение");
            compare(child(screen, "supportSend").text, "Отправить");
            tryVerify(function () { return child(screen, "supportSubject").activeFocus; });
            mouseClick(child(screen, "supportSend"));
            compare(child(screen, "supportSubject").errorText, "Укажи тему обращения");
            compare(child(screen, "supportDescription").errorText, "Минимум 10 символов");
            typeInto(child(screen, "supportSubject"), "Slow");
            typeInto(child(screen, "supportDescription").area, "123456789");
            mouseClick(child(screen, "supportSend"));
            compare(child(screen, "supportSubject").errorText, "Минимум 5 символов");
            compare(child(screen, "supportDescription").errorText, "Минимум 10 символов");
            // Only the list was read; nothing was sent.
            compare(TestSupport.serviceBodies("/support").filter(function (body) {
                return body && body.subject !== undefined;
            }).length, 0);
        }

        function test_new_priority_by_keyboard() {
            var screen = make(newComponent);
            compare(screen.viewModel.priority, "normal");
            var urgent = child(screen, "supportPriority_urgent");
            urgent.forceActiveFocus();
            keyClick(Qt.Key_Space);
            compare(screen.viewModel.priority, "urgent");
            var info = TestSupport.accessibleInfo(urgent);
            compare(info.role, Accessible.RadioButton);
            verify(info.checked);
        }

        function test_new_refused_keeps_the_form() {
            TestSupport.refuseService("/support", 422, "Слишком много обращений");
            var screen = make(newComponent);
            typeInto(child(screen, "supportSubject"), "Cannot connect");
            typeInto(child(screen, "supportDescription").area, "Frankfurt does not answer.");
            mouseClick(child(screen, "supportSend"));
            tryVerify(function () { return App.snackBars.showing; }, 5000);
            compare(App.snackBars.text, "Не удалось создать обращение. Попробуй ещё раз.");
            compare(App.snackBars.kind, "failure");
            compare(child(screen, "supportSubject").text, "Cannot connect");
            verify(!screen.viewModel.busy);
        }

        function test_thread_closed_note_and_messages() {
            var screen = make(threadComponent);
            tryVerify(function () { return screen.viewModel.hasData; }, 5000);
            compare(findChild(screen, "appBarTitle").text, "Slow speed in the evening");
            compare(child(screen, "supportThreadStatus").text, "Решён");
            compare(child(screen, "supportClosedNote").text, "Обращение решено");
            compare(child(screen, "supportMessages").count, 2);
            verify(!child(screen, "supportReply").visible);
        }

        function test_thread_error_view() {
            var screen = make(threadComponent);
            tryVerify(function () { return screen.viewModel.hasData; }, 5000);
            TestSupport.refuseService("/support/7", 401, "");
            mouseClick(child(screen, "supportThreadRefresh"));
            tryCompare(child(screen, "supportThreadError"), "text", "Необходима авторизация.", 5000);
            compare(findChild(screen, "appBarTitle").text, "Обращение");
            verify(child(screen, "supportThreadRetry").visible);
            mouseClick(child(screen, "supportThreadRetry"));
            tryVerify(function () { return screen.viewModel.hasData; }, 5000);
        }

        function test_zero_tickets_show_the_invitation() {
            TestSupport.clearSupportTickets();
            var screen = make(listComponent);
            tryVerify(function () { return findChild(screen, "supportEmptyTitle") !== null; }, 5000);
            compare(child(screen, "supportEmptyTitle").text, "Нет обращений");
            compare(child(screen, "supportEmptyCreate").text, "Создать обращение");
        }
    }
}
