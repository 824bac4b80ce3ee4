<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AppBar</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>AppTextArea</name>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>%1 of %2 characters</source>
        <translation>Символов: %1 из %2</translation>
    </message>
</context>
<context>
    <name>AppTextField</name>
    <message>
        <source>Hide password</source>
        <translation>Скрыть пароль</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
</context>
<context>
    <name>AppUpdateTile</name>
    <message>
        <source>Release information is unavailable.</source>
        <translation>Сведения о выпуске пока недоступны.</translation>
    </message>
    <message>
        <source>An update is available.</source>
        <translation>Доступно обновление.</translation>
    </message>
    <message>
        <source>Your app is up to date.</source>
        <translation>Установлена актуальная версия.</translation>
    </message>
    <message>
        <source>Could not check for updates. Please retry.</source>
        <translation>Не удалось проверить обновления. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Could not open download. Visit %1/download/.</source>
        <translation>Не удалось открыть загрузку. Попробуйте через %1/download/.</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>Версия приложения</translation>
    </message>
    <message>
        <source>New version: </source>
        <translation>Новая версия: </translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Download update</source>
        <translation>Скачать обновление</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>Loading</source>
        <translation>Загрузка</translation>
    </message>
</context>
<context>
    <name>CodeRow</name>
    <message>
        <source>Verification code</source>
        <translation>Код подтверждения</translation>
    </message>
</context>
<context>
    <name>ConnectButton</name>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Подключение…</translation>
    </message>
    <message>
        <source>Disconnecting…</source>
        <translation>Отключение…</translation>
    </message>
    <message>
        <source>Tap to Connect</source>
        <translation>Нажми, чтобы подключиться</translation>
    </message>
</context>
<context>
    <name>ConnectionErrorSummary</name>
    <message>
        <source>Sign in again, then retry the connection.</source>
        <translation>Войдите в аккаунт заново и повторите подключение.</translation>
    </message>
    <message>
        <source>Check your subscription in Profile.</source>
        <translation>Проверьте срок подписки в профиле.</translation>
    </message>
    <message>
        <source>The profile loaded, but the tunnel is not passing traffic. Retry or choose another region.</source>
        <translation>Профиль загружен, но туннель не передаёт трафик. Повторите подключение или выберите другой регион.</translation>
    </message>
    <message>
        <source>The server did not respond in time. Check your internet or choose another region.</source>
        <translation>Сервер не ответил вовремя. Проверьте интернет или выберите другой регион.</translation>
    </message>
    <message>
        <source>VPN permission is missing. Allow the connection and try again.</source>
        <translation>Нет разрешения на запуск VPN. Разрешите подключение и повторите попытку.</translation>
    </message>
    <message>
        <source>Could not connect. Open Diagnostics to see the error details.</source>
        <translation>Не удалось подключиться. Откройте диагностику — там сохранена причина ошибки.</translation>
    </message>
</context>
<context>
    <name>DialogHost</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>EmailCodeScreen</name>
    <message>
        <source>Back to sign in</source>
        <translation>Вернуться ко входу</translation>
    </message>
</context>
<context>
    <name>GradientButton</name>
    <message>
        <source>Busy</source>
        <translation>Выполняется</translation>
    </message>
</context>
<context>
    <name>HomePromoBanner</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>News</source>
        <translation>Новости</translation>
    </message>
    <message>
        <source>Cancel connection</source>
        <translation>Отменить подключение</translation>
    </message>
    <message>
        <source>Connection diagnostics</source>
        <translation>Проверить соединение</translation>
    </message>
    <message>
        <source>Selected region</source>
        <translation>Выбранный регион</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Получено</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Clean Mode</source>
        <translation>Чистый режим</translation>
    </message>
</context>
<context>
    <name>HomeTextButton</name>
    <message>
        <source>Busy</source>
        <translation>Выполняется</translation>
    </message>
</context>
<context>
    <name>HomeUpdateBanner</name>
    <message>
        <source>Update required</source>
        <translation>Требуется обновление</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>New version: </source>
        <translation>Новая версия: </translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
</context>
<context>
    <name>HomeViewModel</name>
    <message>
        <source>Server did not issue a key. Check your subscription.</source>
        <translation>Сервер не выдал ключ. Проверь подписку.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Update </source>
        <translation>Обновление </translation>
    </message>
    <message>
        <source>Changelog will be added later.</source>
        <translation>Список изменений будет добавлен позже.</translation>
    </message>
    <message>
        <source>Download APK</source>
        <translation>Скачать APK</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Enter valid email</source>
        <translation>Введите корректный e-mail</translation>
    </message>
    <message>
        <source>Too short</source>
        <translation>Слишком короткий</translation>
    </message>
    <message>
        <source>Fast. Private. Yours.</source>
        <translation>Быстро. Приватно. Твоё.</translation>
    </message>
    <message>
        <source>Sign-in method</source>
        <translation>Способ входа</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-mail адрес</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Don&apos;t have an account? </source>
        <translation>Нет аккаунта? </translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Зарегистрироваться</translation>
    </message>
    <message>
        <source>Enter your Telegram username. A one-time code will be sent to you via Telegram bot.</source>
        <translation>Введите ваш Telegram-юзернейм. Одноразовый код придёт вам в боте Telegram.</translation>
    </message>
    <message>
        <source>Your Telegram username (without @)</source>
        <translation>Твой Telegram-юзернейм (без @)</translation>
    </message>
    <message>
        <source>Send Code via Telegram</source>
        <translation>Отправить код в Telegram</translation>
    </message>
</context>
<context>
    <name>MainShell</name>
    <message>
        <source>VPN</source>
        <translation>VPN</translation>
    </message>
    <message>
        <source>Regions</source>
        <translation>Регионы</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Ключи</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
</context>
<context>
    <name>NewsScreen</name>
    <message>
        <source>News</source>
        <translation>Новости</translation>
    </message>
    <message>
        <source>No news yet</source>
        <translation>Пока нет новостей</translation>
    </message>
</context>
<context>
    <name>NewsViewModel</name>
    <message>
        <source>Failed to load news: </source>
        <translation>Не удалось загрузить новости: </translation>
    </message>
</context>
<context>
    <name>NotFoundScreen</name>
    <message>
        <source>Page not found</source>
        <translation>Страница не найдена</translation>
    </message>
    <message>
        <source>Go to home</source>
        <translation>На главную</translation>
    </message>
</context>
<context>
    <name>OnboardingScreen</name>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Дальше</translation>
    </message>
    <message>
        <source>Your VPN,
Your Rules</source>
        <translation>Твой VPN,
Твои правила</translation>
    </message>
    <message>
        <source>Corvane VPN is self-hosted — your data never touches third-party servers. Zero logs. Full privacy.</source>
        <translation>Corvane VPN — собственная инфраструктура. Твои данные не уходят на сторонние сервера. Никаких логов. Полная приватность.</translation>
    </message>
    <message>
        <source>Global Servers,
Fast Speed</source>
        <translation>Глобальные серверы,
Высокая скорость</translation>
    </message>
    <message>
        <source>Connect to servers in 10+ countries. Auto-select the fastest one or pick your preferred region.</source>
        <translation>Подключайся к серверам в 10+ странах. Авто-выбор самого быстрого или твой регион вручную.</translation>
    </message>
    <message>
        <source>Clean Mode</source>
        <translation>Чистый режим</translation>
    </message>
    <message>
        <source>Saves your filtering preference for ads and trackers.</source>
        <translation>Сохраняет твои настройки фильтрации рекламы и трекеров.</translation>
    </message>
    <message>
        <source>Route Guard
Saved</source>
        <translation>Защита маршрута
сохранена</translation>
    </message>
    <message>
        <source>Keeps your route setting saved and ready for safer VPN sessions.</source>
        <translation>Сохраняет настройку маршрута и готовит более безопасные VPN-сессии.</translation>
    </message>
</context>
<context>
    <name>RegionCard</name>
    <message>
        <source>Auto — best speed</source>
        <translation>Авто — лучшая скорость</translation>
    </message>
    <message>
        <source>Region #%1</source>
        <translation>Регион №%1</translation>
    </message>
</context>
<context>
    <name>RegionsScreen</name>
    <message>
        <source>No active subscription. Open Plans to subscribe.</source>
        <translation>Подписка не активна. Открой Тарифы, чтобы оформить.</translation>
    </message>
    <message>
        <source>This region has no available servers right now.</source>
        <translation>В этом регионе сейчас нет доступных серверов.</translation>
    </message>
    <message>
        <source>Failed to get key: %1</source>
        <translation>Не удалось получить ключ: %1</translation>
    </message>
    <message>
        <source>Failed to disconnect: %1</source>
        <translation>Не удалось отключиться: %1</translation>
    </message>
    <message>
        <source>Regions</source>
        <translation>Регионы</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Select a server location</source>
        <translation>Выбери расположение сервера</translation>
    </message>
    <message>
        <source>Search country…</source>
        <translation>Поиск страны…</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Очистить поиск</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Best available speed</source>
        <translation>Лучшая доступная скорость</translation>
    </message>
    <message>
        <source>ALL SERVERS</source>
        <translation>ВСЕ СЕРВЕРЫ</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Выполняется</translation>
    </message>
</context>
<context>
    <name>RegionsViewModel</name>
    <message>
        <source>Error loading regions: </source>
        <translation>Ошибка загрузки регионов: </translation>
    </message>
    <message>
        <source>No regions match &quot;%1&quot;</source>
        <translation>Нет регионов по запросу «%1»</translation>
    </message>
    <message>
        <source>No regions configured yet</source>
        <translation>Регионы пока не настроены</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Connect to Region</source>
        <translation>Подключить регион</translation>
    </message>
    <message>
        <source>No regions available</source>
        <translation>Нет доступных регионов</translation>
    </message>
</context>
<context>
    <name>RegisterScreen</name>
    <message>
        <source>Enter your name</source>
        <translation>Введите имя</translation>
    </message>
    <message>
        <source>Enter valid email</source>
        <translation>Введите корректный e-mail</translation>
    </message>
    <message>
        <source>Min 8 characters</source>
        <translation>Минимум 8 символов</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Пароли не совпадают</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Создать аккаунт</translation>
    </message>
    <message>
        <source>Join Corvane VPN</source>
        <translation>Присоединяйся к Corvane VPN</translation>
    </message>
    <message>
        <source>Create your account and start protecting your traffic.</source>
        <translation>Создай аккаунт и начни защищать свой трафик.</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Твоё имя</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-mail адрес</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Пароль (минимум 8 символов)</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Подтвердите пароль</translation>
    </message>
    <message>
        <source>Already have an account? </source>
        <translation>Уже есть аккаунт? </translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Войти</translation>
    </message>
</context>
<context>
    <name>SecureStore</name>
    <message>
        <source>its key in the system keychain is damaged</source>
        <translation>его ключ в системном хранилище паролей повреждён</translation>
    </message>
    <message>
        <source>the system keychain has no key for it</source>
        <translation>в системном хранилище паролей нет ключа для него</translation>
    </message>
    <message>
        <source>the file is damaged or does not match its key</source>
        <translation>файл повреждён или не подходит к своему ключу</translation>
    </message>
    <message>
        <source>its content is damaged</source>
        <translation>его содержимое повреждено</translation>
    </message>
    <message>
        <source>The secure store could not be read (%1), so the app started over with empty settings and keys. The old file was kept at %2.</source>
        <translation>Не удалось прочитать защищённое хранилище (%1), поэтому приложение начало заново с пустыми настройками и ключами. Старый файл сохранён: %2.</translation>
    </message>
</context>
<context>
    <name>SnackBarHost</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Protected</source>
        <translation>Защищён</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <source>Not protected</source>
        <translation>Не защищён</translation>
    </message>
</context>
<context>
    <name>SubscriptionLine</name>
    <message>
        <source>VIP access</source>
        <translation>VIP доступ</translation>
    </message>
    <message>
        <source>No active subscription</source>
        <translation>Подписка не активна</translation>
    </message>
    <message>
        <source>Active · %1 days left</source>
        <translation>Активна · осталось %1 дн.</translation>
    </message>
</context>
<context>
    <name>TelegramCodeScreen</name>
    <message>
        <source>We sent a 6-digit code to
@%1</source>
        <translation>Мы отправили 6-значный код на
@%1</translation>
    </message>
    <message>
        <source>Resend code in %1s</source>
        <translation>Повторно через %1 с</translation>
    </message>
    <message>
        <source>Resend code</source>
        <translation>Отправить ещё раз</translation>
    </message>
    <message>
        <source>Invalid or expired code</source>
        <translation>Неверный или просроченный код</translation>
    </message>
    <message>
        <source>Enter Code</source>
        <translation>Введите код</translation>
    </message>
    <message>
        <source>Check Telegram</source>
        <translation>Проверьте Telegram</translation>
    </message>
    <message>
        <source>Verify Code</source>
        <translation>Подтвердить код</translation>
    </message>
</context>
</TS>
