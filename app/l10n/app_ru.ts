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
    <name>ConnectionDoctorScreen</name>
    <message>
        <source>Connection diagnostics</source>
        <translation>Диагностика соединения</translation>
    </message>
    <message>
        <source>Check internet access and save the details of a connection failure.</source>
        <translation>Проверьте доступность интернета и сохраните причину сбоя.</translation>
    </message>
    <message>
        <source>Run connection checks</source>
        <translation>Проверить соединение</translation>
    </message>
    <message>
        <source>Checks use this app’s current route. A website response alone does not prove that every app uses the VPN.</source>
        <translation>Проверка использует текущий маршрут приложения. Ответ сайта сам по себе не подтверждает защиту всех приложений.</translation>
    </message>
    <message>
        <source>Leak test</source>
        <translation>Тест на утечки</translation>
    </message>
    <message>
        <source>Speed test</source>
        <translation>Тест скорости</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Подключаем…</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Переподключиться</translation>
    </message>
    <message>
        <source>Choose region</source>
        <translation>Выбрать регион</translation>
    </message>
    <message>
        <source>Copy diagnostics</source>
        <translation>Скопировать диагностику</translation>
    </message>
    <message>
        <source>Open support</source>
        <translation>Открыть поддержку</translation>
    </message>
</context>
<context>
    <name>ConnectionDoctorViewModel</name>
    <message>
        <source>Tunnel is running</source>
        <translation>Туннель запущен</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <source>Disconnecting</source>
        <translation>Отключение</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Ошибка подключения</translation>
    </message>
    <message>
        <source>VPN is off</source>
        <translation>VPN выключен</translation>
    </message>
    <message>
        <source>Profile: </source>
        <translation>Профиль: </translation>
    </message>
    <message>
        <source>imported key</source>
        <translation>импортированный ключ</translation>
    </message>
    <message>
        <source>Corvane account</source>
        <translation>аккаунт Corvane</translation>
    </message>
    <message>
        <source>no response</source>
        <translation>нет ответа</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Внешний интернет</translation>
    </message>
    <message>
        <source>Diagnostics copied. Keys and tokens are redacted.</source>
        <translation>Диагностика скопирована. Ключи и токены скрыты.</translation>
    </message>
    <message>
        <source>Open @%1 in Telegram and paste the report.</source>
        <translation>Откройте @%1 в Telegram и вставьте отчёт.</translation>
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
    <name>LeakTestScreen</name>
    <message>
        <source>Leak test</source>
        <translation>Тест на утечки</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Проверяю...</translation>
    </message>
    <message>
        <source>Run test</source>
        <translation>Запустить тест</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP адрес</translation>
    </message>
    <message>
        <source>Real IP</source>
        <translation>Реальный IP</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Страна</translation>
    </message>
    <message>
        <source>ISP</source>
        <translation>Провайдер</translation>
    </message>
    <message>
        <source>IPv6 leak</source>
        <translation>IPv6 утечка</translation>
    </message>
    <message>
        <source>💡 How to read results</source>
        <translation>💡 Как читать результаты</translation>
    </message>
    <message>
        <source>• Run test WITHOUT VPN → remember IP
• Connect VPN
• Run again → IP must change
• If IP is the same — VPN is not working</source>
        <translation>• Запусти тест БЕЗ VPN → запомни IP
• Подключи VPN
• Запусти снова → IP должен измениться
• Если IP тот же — VPN не работает</translation>
    </message>
</context>
<context>
    <name>LeakTestViewModel</name>
    <message>
        <source>Check your protection</source>
        <translation>Проверь свою защиту</translation>
    </message>
    <message>
        <source>No leaks detected</source>
        <translation>Утечек не обнаружено</translation>
    </message>
    <message>
        <source>VPN may not be working</source>
        <translation>VPN может не работать</translation>
    </message>
    <message>
        <source>Test will check IP, DNS and IPv6 leaks</source>
        <translation>Тест проверит IP, DNS и IPv6 утечки</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестен</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>Обнаружена</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Ошибка: </translation>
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
    <name>SpeedTestScreen</name>
    <message>
        <source>Speed test</source>
        <translation>Тест скорости</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Мбит/с</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Ping overhead</source>
        <translation>Пинг overhead</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Оценка</translation>
    </message>
    <message>
        <source>💡 How to read results</source>
        <translation>💡 Как читать результаты</translation>
    </message>
    <message>
        <source>• Speed via VPN is usually 10-20% lower
• If drop &gt; 50% — try another region
• Higher ping via VPN is normal
• Nimbra QUIC shows the best speed</source>
        <translation>• Скорость через VPN обычно на 10-20% ниже
• Если падение &gt; 50% — попробуй другой регион
• Ping через VPN выше — это нормально
• Nimbra QUIC показывает лучшую скорость</translation>
    </message>
</context>
<context>
    <name>SpeedTestViewModel</name>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Run test</source>
        <translation>Запустить тест</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Мбит/с</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Пинг</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>With VPN</source>
        <translation>Через VPN</translation>
    </message>
    <message>
        <source>Without VPN</source>
        <translation>Без VPN</translation>
    </message>
    <message>
        <source>⚠️ Slow</source>
        <translation>⚠️ Медленно</translation>
    </message>
    <message>
        <source>✅ Normal</source>
        <translation>✅ Норма</translation>
    </message>
    <message>
        <source>Measuring with VPN...</source>
        <translation>Измеряю через VPN...</translation>
    </message>
    <message>
        <source>Measuring without VPN...</source>
        <translation>Измеряю без VPN...</translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Ошибка: </translation>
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
<context>
    <name>TrafficStatsScreen</name>
    <message>
        <source>Traffic statistics</source>
        <translation>Статистика трафика</translation>
    </message>
    <message>
        <source>Period: %1</source>
        <translation>Период: %1</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 дней</translation>
    </message>
    <message>
        <source>No data yet.
Statistics will appear after your first connection.</source>
        <translation>Данных пока нет.
Статистика появится после первого подключения.</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Загружено</translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Total for period</source>
        <translation>Всего за период</translation>
    </message>
    <message>
        <source>By day</source>
        <translation>По дням</translation>
    </message>
</context>
<context>
    <name>TrafficStatsViewModel</name>
    <message>
        <source>Error: </source>
        <translation>Ошибка: </translation>
    </message>
</context>
</TS>
