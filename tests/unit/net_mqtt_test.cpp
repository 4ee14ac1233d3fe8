#include "cli/NetworkOptions.h"
#include "logic/mqtt/MqttMessages.h"
#include "logic/mqtt/PublishBacklog.h"
#include "logic/recording/ExportRow.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The MQTT sensor's discovery fields as Home Assistant documents them (integrations/sensor.mqtt),
// and those of its device block.
const QSet<QString> documentedSensorFields{QStringLiteral("availability"),
                                           QStringLiteral("availability_mode"),
                                           QStringLiteral("availability_template"),
                                           QStringLiteral("availability_topic"),
                                           QStringLiteral("device"),
                                           QStringLiteral("device_class"),
                                           QStringLiteral("enabled_by_default"),
                                           QStringLiteral("encoding"),
                                           QStringLiteral("entity_category"),
                                           QStringLiteral("entity_picture"),
                                           QStringLiteral("expire_after"),
                                           QStringLiteral("force_update"),
                                           QStringLiteral("icon"),
                                           QStringLiteral("json_attributes_template"),
                                           QStringLiteral("json_attributes_topic"),
                                           QStringLiteral("last_reset_value_template"),
                                           QStringLiteral("name"),
                                           QStringLiteral("object_id"),
                                           QStringLiteral("options"),
                                           QStringLiteral("payload_available"),
                                           QStringLiteral("payload_not_available"),
                                           QStringLiteral("platform"),
                                           QStringLiteral("qos"),
                                           QStringLiteral("state_class"),
                                           QStringLiteral("state_topic"),
                                           QStringLiteral("suggested_display_precision"),
                                           QStringLiteral("unique_id"),
                                           QStringLiteral("unit_of_measurement"),
                                           QStringLiteral("value_template")};
const QSet<QString> documentedDeviceFields{
    QStringLiteral("configuration_url"), QStringLiteral("connections"),
    QStringLiteral("hw_version"),        QStringLiteral("identifiers"),
    QStringLiteral("manufacturer"),      QStringLiteral("model"),
    QStringLiteral("model_id"),          QStringLiteral("name"),
    QStringLiteral("serial_number"),     QStringLiteral("suggested_area"),
    QStringLiteral("sw_version"),        QStringLiteral("via_device"),
};
// The MQTT binary sensor's (integrations/binary_sensor.mqtt).
const QSet<QString> documentedBinarySensorFields{QStringLiteral("availability"),
                                                 QStringLiteral("availability_mode"),
                                                 QStringLiteral("availability_template"),
                                                 QStringLiteral("availability_topic"),
                                                 QStringLiteral("device"),
                                                 QStringLiteral("device_class"),
                                                 QStringLiteral("enabled_by_default"),
                                                 QStringLiteral("encoding"),
                                                 QStringLiteral("entity_category"),
                                                 QStringLiteral("entity_picture"),
                                                 QStringLiteral("expire_after"),
                                                 QStringLiteral("force_update"),
                                                 QStringLiteral("icon"),
                                                 QStringLiteral("json_attributes_template"),
                                                 QStringLiteral("json_attributes_topic"),
                                                 QStringLiteral("name"),
                                                 QStringLiteral("object_id"),
                                                 QStringLiteral("off_delay"),
                                                 QStringLiteral("payload_available"),
                                                 QStringLiteral("payload_not_available"),
                                                 QStringLiteral("payload_off"),
                                                 QStringLiteral("payload_on"),
                                                 QStringLiteral("platform"),
                                                 QStringLiteral("qos"),
                                                 QStringLiteral("state_topic"),
                                                 QStringLiteral("unique_id"),
                                                 QStringLiteral("value_template")};
// Every discovery payload may say where it comes from (integrations/mqtt, the origin of a
// discovery message): the block "origin", abbreviated "o", and its fields.
const QString originKey = QStringLiteral("o");
const QSet<QString> documentedOriginFields{QStringLiteral("name"), QStringLiteral("sw_version"),
                                           QStringLiteral("support_url")};

QSet<QString> keysOf(const QJsonObject& object) {
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// record's network options read from a command line; the plan's summary or the error.
QString readOptions(const QStringList& arguments, qsizetype ports = 2) {
    QCommandLineParser parser;
    const NetworkOptions options;
    options.addTo(parser);
    if (!parser.parse(QStringList{QStringLiteral("record")} + arguments))
        return parser.errorText();
    const Result<NetworkPlan> plan = options.read(parser, ports);
    if (!plan)
        return plan.failure().message;
    const NetworkPlan& network = *plan;
    if (!network.mqtt)
        return QStringLiteral("metrics %1 ids %2")
            .arg(network.metricsAddress ? listenAddressText(*network.metricsAddress)
                                        : QStringLiteral("none"),
                 network.meterIds.join(u','));
    const PublishSettings& mqtt = *network.mqtt;
    return QStringLiteral("%1%2:%3 %4 %5 %6 backlog %7 ids %8")
        .arg(mqtt.connection.broker.tls ? QStringLiteral("tls ") : QString(),
             mqtt.connection.broker.host)
        .arg(mqtt.connection.broker.port)
        .arg(mqtt.prefix, mqtt.discovery ? mqtt.discoveryPrefix : QStringLiteral("-"),
             mqtt.connection.credentials ? QString::fromUtf8(mqtt.connection.credentials->userName)
                                         : QStringLiteral("anonymous"))
        .arg(mqtt.backlogLimit)
        .arg(network.meterIds.join(u','));
}

} // namespace

class NetMqttTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("outcome");
        const auto row = [](const char* name, const QStringList& arguments, const char* outcome) {
            QTest::newRow(name) << arguments << QString::fromUtf8(outcome);
        };
        row("defaults", {"--mqtt", "mqtt://broker.lan"},
            "broker.lan:1883 meter - anonymous backlog 86400 ids ");
        row("tls, discovery, ids",
            {"--mqtt", "mqtts://[::1]", "--ha-discovery", "--mqtt-prefix", "site/a.b", "--id",
             "hall", "--id", "cellar-2"},
            "tls ::1:8883 site/a.b homeassistant anonymous backlog 86400 ids hall,cellar-2");
        row("port, backlog, discovery prefix",
            {"--mqtt", "mqtt://10.0.0.5:1884", "--ha-discovery", "--ha-prefix", "ha",
             "--mqtt-backlog", "10"},
            "10.0.0.5:1884 meter ha anonymous backlog 10 ids ");
        row("metrics alone", {"--metrics", "9464", "--id", "a", "--id", "b"},
            "metrics 127.0.0.1:9464 ids a,b");
        row("the live page's name for it", {"--http", "[::1]:8080", "--id", "a", "--id", "b"},
            "metrics [::1]:8080 ids a,b");
        row("both names of the listener", {"--http", "8080", "--metrics", "9464"},
            "--http and --metrics name the same listener: give one");
        row("another scheme", {"--mqtt", "http://broker"},
            "--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not \"http://broker\"");
        row("a port out of range", {"--mqtt", "mqtt://broker:70000"},
            "--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not \"mqtt://broker:70000\"");
        row("a password in the URL", {"--mqtt", "mqtt://u:secret@broker"},
            "--mqtt: give the user name and password with --mqtt-credentials FILE or the "
            "environment, never in the URL (it shows in ps)");
        row("discovery without a broker", {"--ha-discovery"}, "--ha-discovery needs --mqtt");
        row("a wildcard in the prefix", {"--mqtt", "mqtt://b", "--mqtt-prefix", "meter/#"},
            "\"meter/#\" is no topic prefix: levels of letters, digits, '_', '-' or '.', split "
            "by '/'");
        row("a CA file without TLS", {"--mqtt", "mqtt://b", "--mqtt-cafile", "ca.pem"},
            "--mqtt-cafile, --mqtt-cert and --mqtt-key need an mqtts:// broker");
        row("a certificate without its key", {"--mqtt", "mqtts://b", "--mqtt-cert", "c.pem"},
            "--mqtt-cert and --mqtt-key go together");
        row("no backlog", {"--mqtt", "mqtt://b", "--mqtt-backlog", "0"},
            "--mqtt-backlog takes a positive whole number");
        row("one id for two ports", {"--mqtt", "mqtt://b", "--id", "a"},
            "give --id once for every --port, or not at all");
        row("the same id twice", {"--mqtt", "mqtt://b", "--id", "a", "--id", "a"},
            "two meters have the id \"a\"");
        row("a slash in an id", {"--metrics", "9464", "--id", "a/b", "--id", "c"},
            "--id takes 1 to 64 letters, digits, '_' or '-', not \"a/b\"");
        row("an id with nothing to name", {"--id", "a", "--id", "b"},
            "--id needs --mqtt, --http or --metrics");
        row("an empty id", {"--metrics", "9464", "--id", "", "--id", "b"},
            "--id takes 1 to 64 letters, digits, '_' or '-', not \"\"");
    }
    void commandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, outcome);
        QCOMPARE(readOptions(arguments), outcome);
    }

    // Only a file its owner alone may read holds the broker's password.
    void credentialsFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("user and password")
            << QByteArray("logger\nse cret\n") << 0600 << "anonymous-free logger/se cret";
        QTest::newRow("CRLF, user alone")
            << QByteArray("logger\r\n\r\n") << 0400 << "anonymous-free logger/";
        QTest::newRow("readable by the group")
            << QByteArray("logger\nsecret\n") << 0640
            << "FILE: group or others may read it; allow its owner alone (chmod 600 FILE)";
        QTest::newRow("a stray CR") << QByteArray("logger\r\r\nsecret\n") << 0600
                                    << "FILE: holds a NUL byte or a stray carriage return";
        QTest::newRow("empty") << QByteArray("\n") << 0600
                               << "FILE: has no user name on its first line";
        QTest::newRow("three lines") << QByteArray("a\nb\nc\n") << 0600
                                     << "FILE: has more than two lines (user name, then password)";
        QTest::newRow("too large")
            << QByteArray(5000, 'x') << 0600 << "FILE: is larger than 4096 bytes";
    }
    void credentialsFile() {
        QFETCH(QByteArray, text);
        QFETCH(int, mode);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("credentials"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0);
        const Result<MqttCredentials> read = MqttCredentials::readFile(path);
        const QString got =
            !read ? read.failure().message
                  : QStringLiteral("anonymous-free %1/%2")
                        .arg(QString::fromUtf8(read->userName), QString::fromUtf8(read->password));
        QCOMPARE(got, QString(outcome).replace(QStringLiteral("FILE"), path));
        if (!read)
            QCOMPARE(read.failure().exitStatus, 64);
    }

    // A FIFO is refused at once, never waited on for a writer.
    void credentialsFromAFifo() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("credentials"));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        std::future<Result<MqttCredentials>> read =
            std::async(std::launch::async, [&path] { return MqttCredentials::readFile(path); });
        const bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!answered) {
            // A writer lets the waiting reader go, so that the test ends.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            ::close(writer);
        }
        QVERIFY(answered);
        const Result<MqttCredentials> outcome = read.get();
        QVERIFY(!outcome);
        QCOMPARE(outcome.failure().message, path + QStringLiteral(": is not a plain file"));
    }

    // Without a file, the user name and password come from the environment.
    void credentialsFromTheEnvironment() {
        qputenv("METER_MQTT_USERNAME", "logger");
        qputenv("METER_MQTT_PASSWORD", "se cret");
        QCommandLineParser parser;
        const NetworkOptions options;
        options.addTo(parser);
        QVERIFY(parser.parse(
            {QStringLiteral("record"), QStringLiteral("--mqtt"), QStringLiteral("mqtt://b")}));
        const Result<NetworkPlan> plan = options.read(parser, 1);
        qunsetenv("METER_MQTT_USERNAME");
        qunsetenv("METER_MQTT_PASSWORD");
        const std::optional<MqttCredentials>& credentials = plan->mqtt->connection.credentials;
        QVERIFY(credentials);
        QCOMPARE(credentials->userName, QByteArray("logger"));
        QCOMPARE(credentials->password, QByteArray("se cret"));
    }

    // Each reading is the JSON Lines object; the configs carry what Home Assistant documents,
    // and nothing it does not.
    void stateAndDiscovery() {
        const ExportRow row{QDate(2026, 12, 6),
                            QTime(9, 45, 7),
                            3600,
                            {ExportValue::Status::Ok, "45.6"},
                            {ExportValue::Status::Overload, {}},
                            'F',
                            true,
                            std::nullopt,
                            TemperatureUnit::Meter};
        QCOMPARE(statePayload(row),
                 QByteArray("{\"time\":\"2026-12-06T09:45:07+01:00\","
                            "\"relative_humidity_percent\":45.6,\"humidity_status\":\"ok\","
                            "\"temperature\":null,\"temperature_unit\":\"F\","
                            "\"temperature_status\":\"overload\",\"battery_low\":true,"
                            "\"dew_point\":null}"));
        // A °C meter's reading published in °F: the temperature and the dew point alike.
        const ExportRow converted{QDate(2026, 12, 6),
                                  QTime(9, 45, 7),
                                  3600,
                                  {ExportValue::Status::Ok, "45.6"},
                                  {ExportValue::Status::Ok, "21.3"},
                                  'C',
                                  false,
                                  9.0764,
                                  TemperatureUnit::Fahrenheit};
        QCOMPARE(statePayload(converted),
                 QByteArray("{\"time\":\"2026-12-06T09:45:07+01:00\","
                            "\"relative_humidity_percent\":45.6,\"humidity_status\":\"ok\","
                            "\"temperature\":70.3,\"temperature_unit\":\"F\","
                            "\"temperature_status\":\"ok\",\"battery_low\":false,"
                            "\"dew_point\":48.3}"));
        const MeterTopics topics(QStringLiteral("site/meter"), QStringLiteral("4321"));
        QCOMPARE(topics.state(), QByteArray("site/meter/4321/state"));
        QCOMPARE(topics.availability(), QByteArray("site/meter/4321/availability"));
        QCOMPARE(discoveryStatusTopic(QStringLiteral("ha")), QByteArray("ha/status"));

        const std::vector<MqttMessage> configs =
            discoveryMessages(QStringLiteral("ha"), topics, 'F', QStringLiteral("9.8.7"));
        // What every entity of the meter carries alike: one device, one origin, one
        // availability, one state topic, and "unavailable" after 10 s without a reading.
        const QJsonObject shared = QJsonDocument::fromJson(R"({
            "state_topic": "site/meter/4321/state",
            "expire_after": 10,
            "availability_topic": "site/meter/4321/availability",
            "payload_available": "online",
            "payload_not_available": "offline",
            "device": {"identifiers": ["meter_4321"], "name": "Meter 4321",
                       "model": "Humidity and temperature meter", "sw_version": "9.8.7"},
            "o": {"name": "meter-logger", "sw_version": "9.8.7"}})")
                                       .object();
        const QJsonObject own[] = {
            QJsonDocument::fromJson(R"({
                "name": "Humidity", "unique_id": "meter_4321_humidity",
                "device_class": "humidity", "state_class": "measurement",
                "unit_of_measurement": "%", "suggested_display_precision": 1,
                "value_template": "{{ value_json.relative_humidity_percent }}",
                "json_attributes_topic": "site/meter/4321/state",
                "json_attributes_template":
                    "{{ {'status': value_json.humidity_status, 'time': value_json.time} | tojson }}"})")
                .object(),
            QJsonDocument::fromJson(R"({
                "name": "Temperature", "unique_id": "meter_4321_temperature",
                "device_class": "temperature", "state_class": "measurement",
                "unit_of_measurement": "°F", "suggested_display_precision": 1,
                "value_template": "{{ value_json.temperature }}",
                "json_attributes_topic": "site/meter/4321/state",
                "json_attributes_template":
                    "{{ {'status': value_json.temperature_status, 'time': value_json.time} | tojson }}"})")
                .object(),
            QJsonDocument::fromJson(R"({
                "name": "Dew point", "unique_id": "meter_4321_dew_point",
                "device_class": "temperature", "state_class": "measurement",
                "unit_of_measurement": "°F", "suggested_display_precision": 1,
                "value_template": "{{ value_json.dew_point }}",
                "json_attributes_topic": "site/meter/4321/state",
                "json_attributes_template":
                    "{{ {'humidity_status': value_json.humidity_status, 'temperature_status': value_json.temperature_status, 'time': value_json.time} | tojson }}"})")
                .object(),
            QJsonDocument::fromJson(R"({
                "name": "Battery", "unique_id": "meter_4321_battery",
                "device_class": "battery", "entity_category": "diagnostic",
                "value_template": "{{ 'ON' if value_json.battery_low else 'OFF' }}"})")
                .object(),
        };
        const char* topicOf[] = {
            "ha/sensor/meter_4321/humidity/config", "ha/sensor/meter_4321/temperature/config",
            "ha/sensor/meter_4321/dew_point/config", "ha/binary_sensor/meter_4321/battery/config"};
        const QSet<QString>* documented[] = {&documentedSensorFields, &documentedSensorFields,
                                             &documentedSensorFields,
                                             &documentedBinarySensorFields};
        QCOMPARE(configs.size(), std::size(own));
        for (size_t entity = 0; entity < configs.size(); ++entity) {
            const MqttMessage& config = configs[entity];
            const QJsonObject fields = QJsonDocument::fromJson(config.payload).object();
            QVERIFY(config.retained);
            QCOMPARE(config.topic, QByteArray(topicOf[entity]));
            QJsonObject expected = own[entity];
            for (auto field = shared.begin(); field != shared.end(); ++field)
                expected.insert(field.key(), field.value());
            QCOMPARE(fields, expected);
            QSet<QString> undocumented = keysOf(fields).subtract(*documented[entity]);
            undocumented.remove(originKey);
            QVERIFY2(undocumented.isEmpty(),
                     qPrintable(undocumented.values().join(QStringLiteral(", "))));
            QVERIFY(documentedDeviceFields.contains(keysOf(fields[u"device"].toObject())));
            QVERIFY(documentedOriginFields.contains(keysOf(fields[originKey].toObject())));
        }
        const std::vector<MqttMessage> inCelsius =
            discoveryMessages(QStringLiteral("ha"), topics, 'C', QStringLiteral("1"));
        for (const size_t degrees : {1, 2})
            QCOMPARE(QJsonDocument::fromJson(inCelsius[degrees].payload)
                         .object()[u"unit_of_measurement"]
                         .toString(),
                     QStringLiteral("°C"));
    }

    // What a backlog file may hold: the payloads of this version and of those before the dew
    // point, and nothing else.
    void statePayloadsReadBack_data() {
        QTest::addColumn<QByteArray>("dewPoint");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a number") << QByteArray(",\"dew_point\":-4.6") << true;
        QTest::newRow("none") << QByteArray(",\"dew_point\":null") << true;
        QTest::newRow("from before the dew point") << QByteArray() << true;
        QTest::newRow("a text") << QByteArray(",\"dew_point\":\"-4.6\"") << false;
        QTest::newRow("another field") << QByteArray(",\"dew\":-4.6") << false;
    }
    void statePayloadsReadBack() {
        QFETCH(QByteArray, dewPoint);
        QFETCH(bool, valid);
        const QByteArray payload =
            "{\"time\":\"2026-12-06T09:45:07+01:00\",\"relative_humidity_percent\":50.0,"
            "\"humidity_status\":\"ok\",\"temperature\":5.0,\"temperature_unit\":\"C\","
            "\"temperature_status\":\"ok\",\"battery_low\":false" +
            dewPoint + '}';
        QCOMPARE(isStatePayload(payload), valid);
    }

    // The templates read fields the state carries, under the names it gives them.
    void templatesReadTheState() {
        const ExportRow row{QDate(2026, 12, 6),
                            QTime(9, 45, 7),
                            3600,
                            {ExportValue::Status::Ok, "45.6"},
                            {ExportValue::Status::Ok, "21.3"},
                            'C',
                            false,
                            9.0764,
                            TemperatureUnit::Meter};
        const QJsonObject state = QJsonDocument::fromJson(statePayload(row)).object();
        const MeterTopics topics(QStringLiteral("meter"), QStringLiteral("a"));
        static const QRegularExpression field(QStringLiteral("value_json\\.([a-z_]+)"));
        for (const MqttMessage& config :
             discoveryMessages(QStringLiteral("homeassistant"), topics, 'C', QStringLiteral("1"))) {
            const QJsonObject fields = QJsonDocument::fromJson(config.payload).object();
            for (const QString& key :
                 {QStringLiteral("value_template"), QStringLiteral("json_attributes_template")}) {
                QRegularExpressionMatchIterator read = field.globalMatch(fields[key].toString());
                while (read.hasNext()) {
                    const QString name = read.next().captured(1);
                    QVERIFY2(state.contains(name), qPrintable(name));
                }
            }
        }
    }

    // Past its bound the backlog loses its oldest, counts it, and keeps the rest in order.
    void backlogDropsTheOldest() {
        PublishBacklog backlog(3);
        for (const char* payload : {"1", "2", "3", "4", "5"})
            backlog.push({payload});
        QCOMPARE(backlog.dropped(), quint64(2));
        QByteArrayList left;
        while (!backlog.isEmpty()) {
            left << backlog.oldest().payload;
            backlog.dropOldest();
        }
        QCOMPARE(left, QByteArrayList({"3", "4", "5"}));
    }
};

QTEST_GUILESS_MAIN(NetMqttTest)
#include "net_mqtt_test.moc"
