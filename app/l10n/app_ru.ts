<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>ProfileScreen</name>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
</context>
</TS>
