/*
 * Backs the news screen. Once attached, it follows newsListProvider and rebuilds its cached
 * loading, error and card state each time the provider changes, emitting newsChanged once per
 * rebuild. refresh invalidates the provider and awaits the reload while refreshing reports the
 * pull. openLink hands a card's trimmed link to the platform opener.
 */
#include "features/news/screens/news_view_model.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/platform/link_opener.h"
#include "features/news/models/announcement.h"
#include "features/news/providers/news_providers.h"

namespace corvane {

namespace {

// The screen's texts, in the active language. The context is named, not
// taken from the class: the class's own would carry the namespace.
QString ui(const char *source) {
    return QCoreApplication::translate("NewsViewModel", source);
}

}  // namespace

NewsViewModel::NewsViewModel(QObject *parent) : AppViewModel(parent) {}

void NewsViewModel::attached() {
    // The callback keeps the state current from now on, and the direct read fills it from whatever
    // the container already holds.
    follow(newsListProvider, [this] { read(); });
    read();
}

void NewsViewModel::read() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    const AsyncValue<QList<JsonObject>> news = providers->read(newsListProvider);
    QVariantList items;
    // Cards are built only from a value that carries no error; a value kept alongside an error
    // shows no cards.
    if (const QList<JsonObject> *list = news.valueOrNull(); list != nullptr && !news.hasError()) {
        for (const JsonObject &announcement : *list) {
            items.append(announcementForDisplay(announcement));
        }
    }
    // loading holds only while nothing has arrived yet, so a reload over an existing list keeps
    // showing that list. An error counts only once loading has stopped.
    m_loading = news.isLoading() && news.valueOrNull() == nullptr;
    m_hasError = news.hasError() && !news.isLoading();
    m_error = m_hasError ? news.errorText() : QString();
    m_items = items;
    emit newsChanged();
}

QString NewsViewModel::errorText() const {
    return m_hasError ? ui(QT_TRANSLATE_NOOP("NewsViewModel", "Failed to load news: ")) + m_error
                      : QString();
}

void NewsViewModel::refresh() {
    if (m_refreshing || container() == nullptr) {
        return;
    }
    m_refreshing = true;
    emit refreshingChanged();
    // The empty callback only ties the task to this object; m_refreshing is cleared inside
    // runRefresh.
    QCoro::connect(runRefresh(), this, [] {});
}

QCoro::Task<void> NewsViewModel::runRefresh() {
    QPointer<NewsViewModel> self(this);
    QPointer<ProviderContainer> providers(container());
    providers->invalidate(newsListProvider);
    try {
        co_await providers->future(newsListProvider);
    } catch (...) {
        // The list shows the error itself.
    }
    // The view model may have been destroyed during the await, so its members are touched only
    // when the guard is still set.
    if (self) {
        self->m_refreshing = false;
        emit self->refreshingChanged();
    }
}

void NewsViewModel::openLink(const QString &url) {
    ProviderContainer *providers = container();
    if (providers == nullptr || url.trimmed().isEmpty()) {
        return;
    }
    try {
        openServiceLink(*providers->read(linkOpenerProvider), url.trimmed());
    } catch (...) {
        // Links that cannot be opened are ignored.
    }
}

}  // namespace corvane
