<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ScandorMainWindow</name>
    <message>
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
</context>
</TS>
