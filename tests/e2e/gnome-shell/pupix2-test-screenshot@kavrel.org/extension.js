/* exported init */
// For the end-to-end tests only: the shell keeps its own screenshot interface
// to a few programs of its own, and a headless Wayland session has no other.
const {Gio, Shell} = imports.gi;

const BUS_NAME = 'org.kavrel.Pupix2.TestScreenshot';
const OBJECT_PATH = '/org/kavrel/Pupix2/TestScreenshot';
const INTERFACE_XML = `<node>
  <interface name="org.kavrel.Pupix2.TestScreenshot">
    <method name="Save">
      <arg type="s" name="path" direction="in"/>
    </method>
  </interface>
</node>`;

class TestScreenshot {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this);
        this._object.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._nameId);
        this._object.unexport();
        this._object = null;
    }

    SaveAsync(params, invocation) {
        const [path] = params;
        const stream = Gio.File.new_for_path(path).replace(null, false,
            Gio.FileCreateFlags.NONE, null);
        new Shell.Screenshot().screenshot(false, stream, (shooter, result) => {
            try {
                shooter.screenshot_finish(result);
                stream.close(null);
                invocation.return_value(null);
            } catch (e) {
                invocation.return_dbus_error('org.kavrel.Pupix2.TestScreenshot.Failed',
                    e.message);
            }
        });
    }
}

function init() {
    return new TestScreenshot();
}
