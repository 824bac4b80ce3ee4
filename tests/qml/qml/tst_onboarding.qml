import QtQuick
import QtTest
import Corvane

// TestSupport is a context property that the test program sets; the linter
// cannot see it.
// qmllint disable unqualified

Item {
    id: root
    width: 480
    height: 820

    Component {
        id: screenComponent
        OnboardingScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "OnboardingScreen"
        when: windowShown

        property var screen: null

        function init() {
            TestSupport.failWrites(false);
            TestSupport.setSession(false, false);
            waitForLocation("/onboarding");
            useLanguage("en");
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
        }

        // The router is rebuilt on every session change, so the current one
        // is looked up on every poll.
        function waitForLocation(location) {
            tryVerify(function () { return App.router && App.router.location === location; },
                      5000, "location " + location);
        }

        function useLanguage(code) {
            TestSupport.setLanguage(code);
            tryCompare(App, "language", code);
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function test_texts_by_language_data() {
            return [
                {tag: "en", language: "en", title: "Your VPN,\nYour Rules", skip: "Skip",
                 next: "Next", last: "Get Started",
                 text: "Corvane VPN is self-hosted — your data never touches third-party servers. Zero logs. Full privacy."},
                {tag: "ru", language: "ru", title: "Твой VPN,\nТвои правила", skip: "Пропустить",
                 next: "Дальше", last: "Начать",
                 text: "Corvane VPN — собственная инфраструктура. Твои данные не уходят на сторонние сервера. Никаких логов. Полная приватность."}
            ];
        }

        function test_texts_by_language(data) {
            useLanguage(data.language);
            compare(child("onboardingTitle0").text, data.title);
            compare(child("onboardingText0").text, data.text);
            compare(child("skipButton").text, data.skip);
            compare(child("nextButton").text, data.next);
            child("onboardingPager").currentIndex = 3;
            tryCompare(child("nextButton"), "text", data.last);
        }

        // Pages away from the one in view are built when the user comes near.
        function pageTitle(index) {
            child("onboardingPager").currentIndex = index;
            var title = null;
            tryVerify(function () {
                title = findChild(screen, "onboardingTitle" + index);
                return title !== null;
            }, 5000, "page " + index);
            return title.text;
        }

        // Screen readers read the page: its headline and its text.
        function test_texts_reach_screen_readers() {
            var title = TestSupport.accessibleInfo(child("onboardingTitle0"));
            compare(title.role, Accessible.Heading);
            compare(title.name, child("onboardingTitle0").text);
            var body = TestSupport.accessibleInfo(child("onboardingText0"));
            compare(body.role, Accessible.StaticText);
            compare(body.name, child("onboardingText0").text);
        }

        function test_russian_titles_of_every_page() {
            useLanguage("ru");
            compare(pageTitle(1), "Глобальные серверы,\nВысокая скорость");
            compare(pageTitle(2), "Чистый режим");
            compare(pageTitle(3), "Защита маршрута\nсохранена");
        }

        function test_only_the_first_pages_are_built_at_start() {
            verify(findChild(screen, "onboardingTitle0") !== null);
            compare(findChild(screen, "onboardingTitle3"), null);
            compare(pageTitle(3), "Route Guard\nSaved");
        }

        function test_last_page_button_and_back() {
            var pager = child("onboardingPager");
            var button = child("nextButton");
            compare(button.icon, "");
            pager.currentIndex = 3;
            tryCompare(button, "text", "Get Started");
            compare(button.icon, "arrow_forward");
            // Going back to page 3 turns it into "Next" again.
            pager.currentIndex = 2;
            tryCompare(button, "text", "Next");
            compare(button.icon, "");
        }

        function test_next_moves_one_page() {
            var pager = child("onboardingPager");
            mouseClick(child("nextButton"));
            tryCompare(pager, "currentIndex", 1);
            mouseClick(child("nextButton"));
            tryCompare(pager, "currentIndex", 2);
            compare(TestSupport.storedValue("onboarding_done"), undefined);
        }

        function test_swipe_follows_the_page() {
            var pager = child("onboardingPager");
            waitForRendering(screen);
            var y = pager.height / 2;
            var finger = touchEvent(pager);
            finger.press(0, pager, pager.width * 0.9, y).commit();
            // A hand's pace, a move a frame: the pager takes the swipe's
            // speed from the time between moves, so here time is the input.
            for (var step = 1; step <= 10; ++step) {
                wait(16);
                finger.move(0, pager, pager.width * (0.9 - 0.07 * step), y).commit();
            }
            finger.release(0, pager, pager.width * 0.2, y).commit();
            tryCompare(pager, "currentIndex", 1);
            tryCompare(child("nextButton"), "text", "Next");
        }

        function test_skip_finishes_at_once() {
            mouseClick(child("skipButton"));
            waitForLocation("/auth/login");
            compare(TestSupport.storedValue("onboarding_done"), "true");
        }

        function test_get_started_finishes() {
            child("onboardingPager").currentIndex = 3;
            tryCompare(child("nextButton"), "text", "Get Started");
            mouseClick(child("nextButton"));
            waitForLocation("/auth/login");
            compare(TestSupport.storedValue("onboarding_done"), "true");
        }

        function test_failed_write_keeps_the_screen() {
            TestSupport.failWrites(true);
            // The error line is built only when there is an error.
            compare(findChild(screen, "onboardingError"), null);
            mouseClick(child("skipButton"));
            tryVerify(function () {
                var error = findChild(screen, "onboardingError");
                return error !== null && error.visible;
            });
            verify(child("onboardingError").text.indexOf("disk full") >= 0);
            // Screen readers announce the failure.
            var alert = TestSupport.accessibleInfo(child("onboardingError"));
            compare(alert.role, Accessible.AlertMessage);
            verify(alert.name.indexOf("disk full") >= 0);
            compare(TestSupport.storedValue("onboarding_done"), undefined);
            compare(App.router.location, "/onboarding");
            // The button works again once the store does.
            TestSupport.failWrites(false);
            mouseClick(child("skipButton"));
            waitForLocation("/auth/login");
        }
    }
}
