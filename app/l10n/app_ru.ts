<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AddKeyScreen</name>
    <message>
        <source>Add key</source>
        <translation>Добавить ключ</translation>
    </message>
    <message>
        <source>Supported: VLESS, VMess, Trojan, Shadowsocks</source>
        <translation>Поддерживается: VLESS, VMess, Trojan, Shadowsocks</translation>
    </message>
    <message>
        <source>Scan QR</source>
        <translation>Сканировать QR</translation>
    </message>
    <message>
        <source>From clipboard</source>
        <translation>Из буфера</translation>
    </message>
    <message>
        <source>VPN link (URI)</source>
        <translation>VPN-ссылка (URI)</translation>
    </message>
    <message>
        <source>Name (optional)</source>
        <translation>Название (необязательно)</translation>
    </message>
    <message>
        <source>e.g. “Quick VPN USA”</source>
        <translation>например: «Quick VPN США»</translation>
    </message>
    <message>
        <source>Recognized as </source>
        <translation>Распознан как </translation>
    </message>
    <message>
        <source>Save key</source>
        <translation>Сохранить ключ</translation>
    </message>
</context>
<context>
    <name>AddKeyViewModel</name>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Транспорт</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Шифрование</translation>
    </message>
    <message>
        <source>Clipboard is empty</source>
        <translation>В буфере обмена нет текста</translation>
    </message>
    <message>
        <source>Could not save: </source>
        <translation>Не удалось сохранить: </translation>
    </message>
    <message>
        <source>✅ Key “%1” added</source>
        <translation>✅ Ключ «%1» добавлен</translation>
    </message>
</context>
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
    <message>
        <source>Core: checking…</source>
        <translation>Движок: проверяем…</translation>
    </message>
    <message>
        <source>Core: sing-box %1</source>
        <translation>Движок: sing-box %1</translation>
    </message>
    <message>
        <source>Core: not installed</source>
        <translation>Движок: не установлен</translation>
    </message>
    <message>
        <source>Core: unavailable (%1)</source>
        <translation>Движок: недоступен (%1)</translation>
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
    <name>CoreLaunch</name>
    <message>
        <source>Your account may not start the VPN core: add your account to the group corvane-vpn (sudo adduser $USER corvane-vpn), then sign in again.</source>
        <translation>Вашей учётной записи нельзя запускать движок VPN: добавьте её в группу corvane-vpn (sudo adduser $USER corvane-vpn), затем войдите в систему заново.</translation>
    </message>
    <message>
        <source>The VPN core is not installed: download sing-box from its project&apos;s releases and put the program at %1, owned by root and writable by root only.</source>
        <translation>Движок VPN не установлен: скачайте sing-box со страницы выпусков проекта и положите программу в %1; владелец — root, запись разрешена только root.</translation>
    </message>
    <message>
        <source>The VPN core is not safe to start with network rights: %1 and the folders above it must belong to root and be writable by root only (sudo chown root:root %1; sudo chmod 755 %1).</source>
        <translation>Движок VPN небезопасно запускать с сетевыми правами: %1 и папки над ним должны принадлежать root, а запись в них — быть разрешена только root (sudo chown root:root %1; sudo chmod 755 %1).</translation>
    </message>
    <message>
        <source>The VPN core launcher has lost its network rights: reinstall the package (sudo apt-get install --reinstall corvane-vpn).</source>
        <translation>Программа запуска движка VPN потеряла сетевые права: переустановите пакет (sudo apt-get install --reinstall corvane-vpn).</translation>
    </message>
    <message>
        <source>The core launcher&apos;s settings file %1 must belong to root and name the core as core=/PATH: correct it or remove it.</source>
        <translation>Файл настроек программы запуска движка %1 должен принадлежать root и указывать движок строкой core=/ПУТЬ: исправьте или удалите его.</translation>
    </message>
    <message>
        <source>The VPN core launcher could not start the core (code %1): reinstall the package (sudo apt-get install --reinstall corvane-vpn).</source>
        <translation>Программа запуска не смогла запустить движок VPN (код %1): переустановите пакет (sudo apt-get install --reinstall corvane-vpn).</translation>
    </message>
    <message>
        <source>the core does not start</source>
        <translation>движок не запускается</translation>
    </message>
    <message>
        <source>the core does not answer</source>
        <translation>движок не отвечает</translation>
    </message>
    <message>
        <source>the core does not tell its version</source>
        <translation>движок не сообщает свою версию</translation>
    </message>
</context>
<context>
    <name>DecoyCalculatorScreen</name>
    <message>
        <source>Clear</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Change sign</source>
        <translation>Сменить знак</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Процент</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Умножить</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Минус</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Плюс</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Стереть</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>Десятичная точка</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Равно</translation>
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
    <name>KeyCard</name>
    <message>
        <source>Key actions</source>
        <translation>Действия с ключом</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Copy URI</source>
        <translation>Скопировать URI</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>KeysListScreen</name>
    <message>
        <source>My Keys</source>
        <translation>Мои ключи</translation>
    </message>
    <message>
        <source>Add key</source>
        <translation>Добавить ключ</translation>
    </message>
    <message>
        <source>Your keys will appear here</source>
        <translation>Здесь будут твои ключи</translation>
    </message>
    <message>
        <source>Import any VLESS / VMess / Trojan / Shadowsocks key from any VPN service and connect via Corvane.</source>
        <translation>Импортируй любой VLESS / VMess / Trojan / Shadowsocks ключ от любого VPN-сервиса и подключайся через Corvane.</translation>
    </message>
    <message>
        <source>Add first key</source>
        <translation>Добавить первый ключ</translation>
    </message>
    <message>
        <source>Keys are stored encrypted on this device. Corvane never sends them to a server.</source>
        <translation>Ключи хранятся зашифрованно на этом устройстве. Corvane не отправляет их на сервер.</translation>
    </message>
</context>
<context>
    <name>KeysListViewModel</name>
    <message>
        <source>Loading error: </source>
        <translation>Ошибка загрузки: </translation>
    </message>
    <message>
        <source>URI copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
    <message>
        <source>Could not connect: </source>
        <translation>Не удалось подключиться: </translation>
    </message>
    <message>
        <source>🔌 Connecting to %1…</source>
        <translation>🔌 Подключаюсь к %1…</translation>
    </message>
    <message>
        <source>Could not disconnect: %1</source>
        <translation>Не удалось отключиться: %1</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Could not save: </source>
        <translation>Не удалось сохранить: </translation>
    </message>
    <message>
        <source>Delete key?</source>
        <translation>Удалить ключ?</translation>
    </message>
    <message>
        <source>Key “%1” will be removed from this device. This cannot be undone.</source>
        <translation>Ключ «%1» будет удалён с устройства. Восстановить нельзя.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Could not delete: </source>
        <translation>Не удалось удалить: </translation>
    </message>
    <message>
        <source>Key “%1” deleted</source>
        <translation>Ключ «%1» удалён</translation>
    </message>
</context>
<context>
    <name>LanguageDialog</name>
    <message>
        <source>Language</source>
        <comment>the language dialog&apos;s title</comment>
        <translation>Выбор языка</translation>
    </message>
    <message>
        <source>Coming in next update</source>
        <translation>Скоро в следующем обновлении</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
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
    <name>PlanRules</name>
    <message>
        <source>%1 days · %2 devices</source>
        <translation>%1 дн. · %2 устройств</translation>
    </message>
    <message>
        <source>/ %1d</source>
        <translation>/ %1 дн.</translation>
    </message>
</context>
<context>
    <name>PlansScreen</name>
    <message>
        <source>Choose Plan</source>
        <translation>Выбор тарифа</translation>
    </message>
    <message>
        <source>Select your plan</source>
        <translation>Выбери свой план</translation>
    </message>
    <message>
        <source>Cancel anytime. No hidden fees.</source>
        <translation>Отменить можно в любой момент. Никаких скрытых платежей.</translation>
    </message>
    <message>
        <source>Popular</source>
        <translation>Популярный</translation>
    </message>
    <message>
        <source>VLESS + Reality encryption</source>
        <translation>VLESS + шифрование Reality</translation>
    </message>
    <message>
        <source>Built-in ad &amp; tracker blocker</source>
        <translation>Встроенный блокировщик рекламы и трекеров</translation>
    </message>
    <message>
        <source>Kill switch — zero leaks</source>
        <translation>Kill switch — никаких утечек</translation>
    </message>
    <message>
        <source>10+ server regions</source>
        <translation>Более 10 серверных регионов</translation>
    </message>
    <message>
        <source>Up to 5 simultaneous devices</source>
        <translation>До 5 устройств одновременно</translation>
    </message>
    <message>
        <source>24/7 support</source>
        <translation>Поддержка 24/7</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>PlansViewModel</name>
    <message>
        <source>Pay in Telegram</source>
        <translation>Оплатить в Telegram</translation>
    </message>
    <message>
        <source>Select a Plan</source>
        <translation>Выбери тариф</translation>
    </message>
    <message>
        <source>Payment error: Telegram is not available</source>
        <translation>Ошибка оплаты: Telegram is not available</translation>
    </message>
    <message>
        <source>Payment error: %1</source>
        <translation>Ошибка оплаты: %1</translation>
    </message>
</context>
<context>
    <name>ProfileRules</name>
    <message>
        <source>👑 VIP — unlimited</source>
        <translation>👑 VIP — без ограничений</translation>
    </message>
    <message>
        <source>%1 · %2 days left</source>
        <translation>%1 · %2 дней осталось</translation>
    </message>
    <message>
        <source>Free plan · 0 days left</source>
        <translation>Free план · 0 дней осталось</translation>
    </message>
    <message>
        <source>VIP active</source>
        <translation>VIP активен</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Активна</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Неактивна</translation>
    </message>
    <message>
        <source>Renew subscription</source>
        <translation>Продлить подписку</translation>
    </message>
    <message>
        <source>Buy subscription</source>
        <translation>Купить подписку</translation>
    </message>
</context>
<context>
    <name>ProfileScreen</name>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Refresh profile</source>
        <translation>Обновить профиль</translation>
    </message>
    <message>
        <source>Subscription</source>
        <translation>Подписка</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Уведомления</translation>
    </message>
    <message>
        <source>Route Guard</source>
        <translation>Защита маршрута</translation>
    </message>
    <message>
        <source>Clean Mode</source>
        <translation>Чистый режим</translation>
    </message>
    <message>
        <source>Setting will be saved and used to filter ads and trackers.</source>
        <translation>Настройка сохранится и будет использоваться для фильтрации рекламы и трекеров.</translation>
    </message>
    <message>
        <source>Web Account</source>
        <translation>Личный кабинет на сайте</translation>
    </message>
    <message>
        <source>Referral Program</source>
        <translation>Реферальная программа</translation>
    </message>
    <message>
        <source>Traffic Statistics</source>
        <translation>Статистика трафика</translation>
    </message>
    <message>
        <source>Stealth Mode</source>
        <translation>Скрытый режим</translation>
    </message>
    <message>
        <source>Split Tunneling</source>
        <translation>Раздельное туннелирование</translation>
    </message>
    <message>
        <source>Connection Doctor</source>
        <translation>Диагностика соединения</translation>
    </message>
    <message>
        <source>Share connection</source>
        <translation>Поделиться подключением</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Поддержка</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Выйти</translation>
    </message>
</context>
<context>
    <name>ProfileViewModel</name>
    <message>
        <source>Blocking internet after a VPN interruption is not yet available on Windows.</source>
        <translation>Блокировка интернета при обрыве VPN пока недоступна в Windows.</translation>
    </message>
    <message>
        <source>Could not save the setting: %1</source>
        <translation>Не удалось сохранить настройку: %1</translation>
    </message>
    <message>
        <source>Could not save the language: %1</source>
        <translation>Не удалось сохранить язык: %1</translation>
    </message>
    <message>
        <source>Notifications are set up in your system&apos;s settings.</source>
        <translation>Уведомления настраиваются в параметрах системы.</translation>
    </message>
    <message>
        <source>Link copied: %1</source>
        <translation>Ссылка скопирована: %1</translation>
    </message>
    <message>
        <source>Could not open browser. Link copied: %1</source>
        <translation>Не удалось открыть браузер. Ссылка скопирована: %1</translation>
    </message>
</context>
<context>
    <name>QrCamera</name>
    <message>
        <source>The camera is not available in this build</source>
        <translation>Камера недоступна в этой сборке</translation>
    </message>
</context>
<context>
    <name>QrCameraScanner</name>
    <message>
        <source>No camera found</source>
        <translation>Камера не найдена</translation>
    </message>
</context>
<context>
    <name>QrScanScreen</name>
    <message>
        <source>Scan QR</source>
        <translation>Сканирование QR</translation>
    </message>
    <message>
        <source>Flashlight</source>
        <translation>Фонарик</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Сменить камеру</translation>
    </message>
    <message>
        <source>Point the camera at a QR code from any VPN service</source>
        <translation>Наведи камеру на QR-код от любого VPN-сервиса</translation>
    </message>
    <message>
        <source>Or drop a picture with a QR code here</source>
        <translation>Или перетащи сюда картинку с QR-кодом</translation>
    </message>
    <message>
        <source>Open picture</source>
        <translation>Открыть картинку</translation>
    </message>
    <message>
        <source>Paste picture</source>
        <translation>Вставить картинку</translation>
    </message>
</context>
<context>
    <name>QrScanViewModel</name>
    <message>
        <source>Camera unavailable:
</source>
        <translation>Камера недоступна:
</translation>
    </message>
    <message>
        <source>Choose a picture with a QR code</source>
        <translation>Выбери картинку с QR-кодом</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</source>
        <translation>Картинки (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</translation>
    </message>
    <message>
        <source>Only a picture file on this computer can be read</source>
        <translation>Прочитать можно только файл картинки на этом компьютере</translation>
    </message>
    <message>
        <source>There is no picture on the clipboard</source>
        <translation>В буфере обмена нет картинки</translation>
    </message>
    <message>
        <source>Reading QR codes is not available in this build</source>
        <translation>Чтение QR-кодов недоступно в этой сборке</translation>
    </message>
    <message>
        <source>No QR code found in the picture</source>
        <translation>На картинке не найден QR-код</translation>
    </message>
    <message>
        <source>The file cannot be opened</source>
        <translation>Файл не удаётся открыть</translation>
    </message>
    <message>
        <source>The file is too large for a QR picture</source>
        <translation>Файл слишком большой для картинки с QR-кодом</translation>
    </message>
    <message>
        <source>The file is not a picture, or it is damaged</source>
        <translation>Файл не является картинкой или повреждён</translation>
    </message>
    <message>
        <source>QR does not contain a VPN link</source>
        <translation>QR не содержит VPN-ссылку</translation>
    </message>
</context>
<context>
    <name>QrShareScreen</name>
    <message>
        <source>Share connection</source>
        <translation>Поделиться подключением</translation>
    </message>
    <message>
        <source>No active VPN key</source>
        <translation>Нет активного VPN ключа</translation>
    </message>
    <message>
        <source>QR code of your connection</source>
        <translation>QR-код твоего подключения</translation>
    </message>
    <message>
        <source>unavailable</source>
        <translation>недоступен</translation>
    </message>
    <message>
        <source>Scan with camera to connect</source>
        <translation>Отсканируй камерой для подключения</translation>
    </message>
    <message>
        <source>Expires: </source>
        <translation>Истекает: </translation>
    </message>
    <message>
        <source>Copy URI</source>
        <translation>Копировать URI</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>📱 How to use QR

• Scan QR in the Corvane app on another device
• Or copy the VLESS URI and import it into any VLESS client</source>
        <translation>📱 Как использовать QR

• Отсканируй QR в Corvane приложении на другом устройстве
• Или скопируй VLESS URI и импортируй в любой VLESS клиент</translation>
    </message>
</context>
<context>
    <name>QrShareViewModel</name>
    <message>
        <source>VLESS URI copied</source>
        <translation>VLESS URI скопирован</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
</context>
<context>
    <name>ReferralScreen</name>
    <message>
        <source>Invite a friend — get a bonus</source>
        <translation>Пригласи друга — получи бонус</translation>
    </message>
    <message>
        <source>For each friend who subscribes — +%1 days to yours!</source>
        <translation>За каждого друга, оформившего подписку — +%1 дней к твоей!</translation>
    </message>
    <message>
        <source>Invited</source>
        <translation>Приглашено</translation>
    </message>
    <message>
        <source>Rewarded</source>
        <translation>Вознаграждено</translation>
    </message>
    <message>
        <source>Earned</source>
        <translation>Заработано</translation>
    </message>
    <message>
        <source>Your referral code</source>
        <translation>Твой реферальный код</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Share link</source>
        <translation>Поделиться ссылкой</translation>
    </message>
    <message>
        <source>How it works</source>
        <translation>Как это работает</translation>
    </message>
    <message>
        <source>Share your referral link with a friend</source>
        <translation>Поделись своей реферальной ссылкой с другом</translation>
    </message>
    <message>
        <source>Friend signs up and subscribes</source>
        <translation>Друг регистрируется и оформляет подписку</translation>
    </message>
    <message>
        <source>You automatically get +%1 days to your subscription</source>
        <translation>Ты получаешь +%1 дней к своей подписке автоматически</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Partner Program</source>
        <translation>Партнёрская программа</translation>
    </message>
    <message>
        <source>Your share: %1% of every payment from invited users</source>
        <translation>Твой процент: %1% с каждой оплаты приглашённого пользователя</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Статус: %1</translation>
    </message>
    <message>
        <source>Full partner dashboard</source>
        <translation>Полный кабинет партнёра</translation>
    </message>
    <message>
        <source>Open partner dashboard</source>
        <translation>Открыть кабинет партнёра</translation>
    </message>
</context>
<context>
    <name>ReferralViewModel</name>
    <message>
        <source>Partner Program</source>
        <translation>Партнёрская программа</translation>
    </message>
    <message>
        <source>Referral program</source>
        <translation>Реферальная программа</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Ошибка: %1</translation>
    </message>
    <message>
        <source>+%1 d</source>
        <translation>+%1 дн.</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Доступно</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>В ожидании</translation>
    </message>
    <message>
        <source>Total earned</source>
        <translation>Всего заработано</translation>
    </message>
    <message>
        <source>Paid out</source>
        <translation>Выплачено</translation>
    </message>
    <message>
        <source>Referrals</source>
        <translation>Приглашено</translation>
    </message>
    <message>
        <source>Paying</source>
        <translation>Платящих</translation>
    </message>
    <message>
        <source>Manage payouts, view earning history, configure payment details and detailed stats in the web dashboard at %1</source>
        <translation>Управление выплатами, история заработка, настройки реквизитов и подробная статистика — в веб-кабинете на %1</translation>
    </message>
    <message>
        <source>Link copied</source>
        <translation>Ссылка скопирована</translation>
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
    <name>SplitTunnelingScreen</name>
    <message>
        <source>App exclusions</source>
        <translation>Исключения приложений</translation>
    </message>
    <message>
        <source>Per-app exclusions are currently supported only on Android.</source>
        <translation>Исключения отдельных приложений пока поддерживаются только на Android.</translation>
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
    <name>StealthModeScreen</name>
    <message>
        <source>Stealth Mode</source>
        <translation>Stealth Mode</translation>
    </message>
    <message>
        <source>App is hidden from the menu</source>
        <translation>Приложение скрыто из меню</translation>
    </message>
    <message>
        <source>App is visible to everyone</source>
        <translation>Приложение видно всем</translation>
    </message>
    <message>
        <source>🔐 Secret launch code</source>
        <translation>🔐 Секретный код для запуска</translation>
    </message>
    <message>
        <source>Dial in the Phone app</source>
        <translation>Набери в приложении &quot;Телефон&quot;</translation>
    </message>
    <message>
        <source>What Stealth Mode does</source>
        <translation>Что делает Stealth Mode</translation>
    </message>
    <message>
        <source>Icon disappears</source>
        <translation>Иконка исчезает</translation>
    </message>
    <message>
        <source>Hidden from menu and recent apps</source>
        <translation>Пропадает из меню и последних приложений</translation>
    </message>
    <message>
        <source>Secret code</source>
        <translation>Секретный код</translation>
    </message>
    <message>
        <source>Dial *#*#7305#*#* in the phone app to launch</source>
        <translation>Набери *#*#7305#*#* в звонилке для запуска</translation>
    </message>
    <message>
        <source>Hidden from settings</source>
        <translation>Скрыто из настроек</translation>
    </message>
    <message>
        <source>Much harder to find in system settings</source>
        <translation>Значительно сложнее найти в системных настройках</translation>
    </message>
    <message>
        <source>Who it&apos;s for</source>
        <translation>Для кого</translation>
    </message>
    <message>
        <source>For countries where having a VPN can be dangerous</source>
        <translation>Для стран где наличие VPN может быть опасным</translation>
    </message>
    <message>
        <source>⚠️ Enable Stealth Mode?</source>
        <translation>⚠️ Включить Stealth Mode?</translation>
    </message>
    <message>
        <source>The app icon will disappear from the menu.

To open the app, dial in the phone dialer:

      %1

Remember this code!</source>
        <translation>Иконка исчезнет из меню.

Для открытия приложения набери в звонилке:

      %1

Запомни этот код!</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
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
