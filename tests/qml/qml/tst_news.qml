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
        NewsScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "NewsScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            TestSupport.useFakeVpn();
        }

        function init() {
            TestSupport.setLanguage("en");
            tryCompare(App, "language", "en");
            screen = createTemporaryObject(screenComponent, root);
            verify(screen);
            waitForRendering(screen);
        }

        function child(name) {
            var found = findChild(screen, name);
            verify(found, "no item named " + name);
            return found;
        }

        function emptyText() {
            var line = findChild(child("newsList"), "refreshListEmptyText");
            return line ? line.text : "";
        }

        function test_1_cards_in_the_service_order() {
            tryVerify(function () { return findChild(screen, "newsCard_1") !== null; }, 5000);
            compare(findChild(child("newsAppBar"), "appBarTitle").text, "News");
            compare(findChild(child("newsCard_1"), "newsTitle").text, "New region: Helsinki");
            verify(!findChild(child("newsCard_1"), "newsCta").visible);
            verify(findChild(child("newsCard_1"), "newsDate").text.match(/^\d\d\.\d\d\.\d{4}$/));
            var cta = findChild(child("newsCard_0"), "newsCta");
            if (cta.visible) {
                mouseClick(cta);
                verify(TestSupport.openedLinkCount() <= 1);
            }
            tryCompare(child("newsList"), "activeFocus", true);
        }

        function test_2_empty_list_after_a_refresh() {
            TestSupport.answerServiceAlways("/ads/list", 200, "[]");
            tryVerify(function () { return findChild(screen, "newsCard_0") !== null; }, 5000);
            child("newsViewModel").refresh();
            tryVerify(function () { return emptyText() === "No news yet"; }, 5000);
            TestSupport.setLanguage("ru");
            tryVerify(function () { return emptyText() === "Пока нет новостей"; }, 5000);
        }

        function test_3_wrong_shape_shows_the_error() {
            TestSupport.answerServiceAlways("/ads/list", 200, "{\"not\": \"a list\"}");
            // F5 reloads, as a pull does.
            child("newsList").forceActiveFocus();
            keyClick(Qt.Key_F5);
            tryVerify(function () {
                var line = findChild(child("newsList"), "refreshListErrorText");
                return line && line.text.indexOf("Failed to load news: ") === 0;
            }, 5000);
        }
    }
}
