#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <deque>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

// Bottom sheets whose result a view-model awaits, without knowing QML:
//
//   const std::optional<QVariant> result =
//       co_await sheets->open(this, QStringLiteral("features/profile/EmailSheet.qml"), arguments);
//
// The sheet's content is a QML file (a URL, or a path inside the Corvane
// module); SheetHost.qml above every page loads it with the arguments and
// gives it `sheet.close(result)` and `sheet.dismiss()`. The result is the
// value the sheet closed with; none when it was dismissed (Escape, a click
// outside, dragged down), closed without a value, or when the `owner` was
// destroyed first, which also closes the sheet: a late step never closes
// what shows beneath it. One sheet shows at a time; later ones wait their
// turn.
class SheetService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ isShowing NOTIFY currentChanged)
    // The content of the sheet that shows and its arguments.
    Q_PROPERTY(QUrl source READ source NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap arguments READ arguments NOTIFY currentChanged)
    // Counts up with every sheet shown; answers name the sheet they are for.
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    struct Pending;

    explicit SheetService(QObject *parent = nullptr);
    ~SheetService() override;

    QCoro::Task<std::optional<QVariant>> open(QObject *owner, QUrl source, QVariantMap arguments);
    QCoro::Task<std::optional<QVariant>> open(QObject *owner, QUrl source);
    // `moduleFile` is a path inside the application's QML module, like a
    // route's file ("features/profile/screens/EmailBindingSheet.qml").
    QCoro::Task<std::optional<QVariant>> open(QObject *owner, const QString &moduleFile,
                                              QVariantMap arguments);
    QCoro::Task<std::optional<QVariant>> open(QObject *owner, const QString &moduleFile);

    bool isShowing() const { return m_current != nullptr; }
    QUrl source() const;
    QVariantMap arguments() const;
    int serial() const { return m_serial; }
    // Sheets waiting behind the one that shows.
    int queued() const { return static_cast<int>(m_waiting.size()); }

    // Closes the sheet that shows with `result` (undefined or null counts
    // as none). A call for a sheet that is no longer shown (serial differs)
    // does nothing.
    Q_INVOKABLE void close(int serial, const QVariant &result = QVariant());
    Q_INVOKABLE void dismiss(int serial);

signals:
    void currentChanged();

private:
    void finish(const QVariant &result);
    void showNext();
    void ownerGone(const Pending *pending);

    std::deque<std::shared_ptr<Pending>> m_waiting;
    std::shared_ptr<Pending> m_current;
    int m_serial = 0;
};

extern const Provider<std::shared_ptr<SheetService>> sheetServiceProvider;

}  // namespace corvane
