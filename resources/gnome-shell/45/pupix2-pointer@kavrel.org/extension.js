// Tells Pupix2 where the pointer is: Wayland keeps that from the program
// itself. GNOME Shell 45 and later load extensions as ES modules.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const BUS_NAME = 'org.kavrel.Pupix2.Pointer';
const OBJECT_PATH = '/org/kavrel/Pupix2/Pointer';
const INTERFACE_XML = `<node>
  <interface name="org.kavrel.Pupix2.Pointer">
    <method name="GetPointer">
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
    </method>
    <signal name="Moved">
      <arg type="i" name="x"/>
      <arg type="i" name="y"/>
    </signal>
  </interface>
</node>`;
// At most one report per frame of a 60 Hz screen; the last place always follows.
const REPORT_GAP_MS = 16;

function cursorTracker() {
    if (global.backend.get_cursor_tracker)
        return global.backend.get_cursor_tracker();
    return Meta.CursorTracker.get_for_display(global.display);
}

export default class PointerReporter extends Extension {
    enable() {
        this._pending = false;
        this._gapId = 0;
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this);
        this._object.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._tracker = cursorTracker();
        if (this._tracker.track_position)
            this._tracker.track_position();
        this._movedId = this._tracker.connect('position-invalidated', () => this._moved());
    }

    disable() {
        this._tracker.disconnect(this._movedId);
        if (this._tracker.untrack_position)
            this._tracker.untrack_position();
        this._tracker = null;
        if (this._gapId)
            GLib.source_remove(this._gapId);
        this._gapId = 0;
        Gio.bus_unown_name(this._nameId);
        this._object.unexport();
        this._object = null;
    }

    GetPointer() {
        const [x, y] = global.get_pointer();
        return [x, y];
    }

    _moved() {
        if (this._gapId) {
            this._pending = true;
            return;
        }
        this._report();
        this._gapId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, REPORT_GAP_MS, () => {
            if (this._pending) {
                this._pending = false;
                this._report();
                return GLib.SOURCE_CONTINUE;
            }
            this._gapId = 0;
            return GLib.SOURCE_REMOVE;
        });
    }

    _report() {
        const [x, y] = global.get_pointer();
        this._object.emit_signal('Moved', new GLib.Variant('(ii)', [x, y]));
    }
}
