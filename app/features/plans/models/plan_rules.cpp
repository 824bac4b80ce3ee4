/*
 * The plans and promo screens' rules as free functions over plan models, typed text and the
 * service's JSON answers. The plan helpers filter and format a price list. The promo helpers
 * filter typed input, check it locally and map a failed request to a message. They also read the
 * benefit, validity and description of an answer. benefit underlies both promoDays and
 * promoPercent, so the success text and the card read the same fields in the same way.
 */
#include "features/plans/models/plan_rules.h"

#include <QCoreApplication>
#include <cmath>

#include "core/errors/errors.h"
#include "core/http/http_error.h"
#include "features/profile/models/profile_rules.h"

namespace corvane::plans {
namespace {

// The value of the first key present and not null.
const JsonValue *firstPresent(const JsonObject &answer, const char *key, const char *other) {
    // The first key wins unless it is missing or null: with {"bonus_days": null, "days": 7}, the
    // days come from "days".
    for (const char *name : {key, other}) {
        const JsonValue *value = answer.find(QString::fromLatin1(name));
        if (value != nullptr && !value->isNull()) {
            return value;
        }
    }
    return nullptr;
}

std::optional<QString> benefit(const JsonObject &answer, const char *key, const char *other) {
    const JsonValue *value = firstPresent(answer, key, other);
    if (value == nullptr) {
        return std::nullopt;
    }
    // profile::jsonText turns the value into text, which is trimmed, so the checks below work on
    // text whatever the JSON type.
    const QString text = profile::jsonText(*value).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool numeric = false;
    const double number = text.toDouble(&numeric);
    // A text that parses as zero counts as absent: "0" and "0.0" both give none. "abc" does not
    // parse and is kept as it is.
    if (numeric && number == 0) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> textOf(const JsonValue &value) {
    // Only a JSON string counts; a number under "message" yields none here.
    if (value.isString()) {
        return value.toString();
    }
    return std::nullopt;
}

}  // namespace

QList<PlanModel> listedPlans(const QList<PlanModel> &plans) {
    QList<PlanModel> listed;
    for (const PlanModel &plan : plans) {
        // Strictly above zero: a price of 0, or a negative one, is left out.
        if (plan.price > 0) {
            listed.append(plan);
        }
    }
    return listed;
}

bool isPopularPlan(const QString &name) {
    return name.trimmed().toLower() == QLatin1String("standard");
}

QString priceText(double price) {
    // Rounds half up by adding 0.5 before flooring: 149.5 gives 150, 149.49 gives 149.
    return QString::number(static_cast<qint64>(std::floor(price + 0.5))) + QStringLiteral("₽");
}

QString planLine(const PlanModel &plan) {
    return QCoreApplication::translate("PlanRules", "%1 days · %2 devices")
        .arg(plan.durationDays)
        .arg(plan.maxDevices);
}

QString periodText(const PlanModel &plan) {
    return QCoreApplication::translate("PlanRules", "/ %1d").arg(plan.durationDays);
}

QString filterPromoCode(const QString &text) {
    QString code;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // The test is on code points, so letters outside ASCII, such as Cyrillic, are dropped
        // rather than upper-cased.
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                             (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (allowed) {
            code.append(c.toUpper());
            // Only kept characters count toward the limit: a paste of 40 valid characters keeps
            // its first 32, and dropped characters use up nothing.
            if (code.size() == kPromoCodeMaxLength) {
                break;
            }
        }
    }
    return code;
}

std::optional<QString> promoFieldError(const QString &text) {
    const QString code = text.trimmed();
    if (code.isEmpty()) {
        return QStringLiteral("Введи промокод");
    }
    // The length is measured after trimming, so "ab " is too short.
    if (code.size() < 3) {
        return QStringLiteral("Слишком короткий код");
    }
    return std::nullopt;
}

QString promoErrorText(const std::exception_ptr &failure, const QString &fallback) {
    try {
        // Rethrowing lets the catch clauses sort the failure by type, and HttpError is tried
        // first.
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        const JsonValue &body = error.body();
        // The body's "detail" is read first, in three shapes: an object with an error code or
        // message, a plain string, or a non-empty array of validation entries.
        if (body.isObject() && body.toObject().contains(QStringLiteral("detail"))) {
            const JsonValue &detail = body.toObject().value(QStringLiteral("detail"));
            if (detail.isObject()) {
                const JsonObject &object = detail.toObject();
                const QString code = object.value(QStringLiteral("error_code")).toString();
                // Known codes map to fixed texts. An unknown code falls through to "message", and
                // without a text message it falls through to the status code below.
                if (code == QLatin1String("promo_user_already_used")) {
                    return QStringLiteral("Вы уже использовали этот промокод");
                }
                if (code == QLatin1String("promo_device_already_used")) {
                    return QStringLiteral("Этот промокод уже был использован с этого устройства");
                }
                if (code == QLatin1String("promo_conflict")) {
                    return QStringLiteral("Промокод уже использован");
                }
                if (auto message = textOf(object.value(QStringLiteral("message")))) {
                    return *message;
                }
            } else if (detail.isString()) {
                return detail.toString();
            } else if (detail.isArray() && !detail.toArray().empty()) {
                const JsonValue &first = detail.toArray().front();
                // A validation failure lists objects with their message in "msg".
                if (first.isObject()) {
                    if (auto message = textOf(first.toObject().value(QStringLiteral("msg")))) {
                        return *message;
                    }
                }
                // An entry without a text "msg" is shown whole through jsonText.
                return profile::jsonText(first);
            }
        }
        // Reached when there is no "detail", or the detail object gave nothing usable. A missing
        // status counts as 0 and gives the fallback.
        switch (error.statusCode().value_or(0)) {
            case 404:
                return QStringLiteral("Промокод не найден");
            case 409:
                return QStringLiteral("Этот промокод уже использован");
            case 410:
                return QStringLiteral("Срок действия промокода истёк");
            default:
                return fallback;
        }
    } catch (const std::exception &error) {
        return errorDisplayText(error);
    } catch (...) {
    }
    // Reached only after the catch-all clause, for a failure that is no std::exception.
    return fallback;
}

std::optional<QString> promoDays(const JsonObject &answer) {
    return benefit(answer, "bonus_days", "days");
}

std::optional<QString> promoPercent(const JsonObject &answer) {
    return benefit(answer, "discount_pct", "percent");
}

QString promoSuccessText(const JsonObject &answer) {
    if (auto days = promoDays(answer)) {
        // Days win over a percent when an answer carries both.
        return QStringLiteral("+%1 дней добавлено к подписке").arg(*days);
    }
    if (auto percent = promoPercent(answer)) {
        return QStringLiteral("Скидка %1% активирована").arg(*percent);
    }
    return QStringLiteral("Промокод применён");
}

bool promoAnswerValid(const JsonObject &answer) {
    const JsonValue *valid = answer.find(QStringLiteral("valid"));
    // Only an explicit boolean false refuses. A missing "valid", or one of another type such as
    // the text "false", counts as accepted.
    return valid == nullptr || !valid->isBool() || valid->toBool();
}

QString promoDescription(const JsonObject &answer) {
    for (const char *key : {"description", "title"}) {
        const JsonValue *value = answer.find(QString::fromLatin1(key));
        // A present, non-null "description" ends the search even when its text is empty; "title"
        // is then not read.
        if (value != nullptr && !value->isNull()) {
            return profile::jsonText(*value);
        }
    }
    return QStringLiteral("Промокод действителен");
}

}  // namespace corvane::plans
